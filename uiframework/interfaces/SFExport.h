// Visibility of the framework's exported class interface and entry points.
#pragma once

#define SF_API __attribute__((visibility("default")))
