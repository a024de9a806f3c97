// The calling thread's last SDK error. Each thread has its own, so nothing needs pruning
// when threads come and go, and a new thread never sees an old thread's code.
#pragma once

#include <cstdint>

void SetSdkLastError(int32_t code);
int32_t GetSdkLastError();
