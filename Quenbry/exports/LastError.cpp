/*
 * Keeps the last SDK error code per thread, starting at zero.
 */
#include "exports/LastError.h"

namespace {
thread_local int32_t t_lastError = 0;
}

void SetSdkLastError(int32_t code) { t_lastError = code; }
int32_t GetSdkLastError() { return t_lastError; }
