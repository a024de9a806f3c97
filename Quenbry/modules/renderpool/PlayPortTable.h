// The play-library ports the renders take: 32 to 63 are handed out, 0 to 31 never.
#pragma once

#include <cstdint>

// -1 when all are taken.
int32_t AllocPlayPort();
void FreePlayPort(int32_t port);
