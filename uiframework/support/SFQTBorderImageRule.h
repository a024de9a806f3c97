// One rule of a generated skin style sheet: the selector, its extra declarations, and a
// border image named relative to the skin root.
#pragma once

#include <string>

#include <QString>

// selector + " {" + extra + "border-image: url(" + skin root + image + ");}"
QString SFQTBorderImageRule(const char* selector, const char* extra, const std::wstring& image);
