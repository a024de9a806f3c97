// The shared refusal of the module operations that return a handle: they store the failure in
// the caller's last error themselves and return null.
#pragma once

#include <cstdint>

#include "exports/LastError.h"
#include "quenbry/quenbry.h"

inline void* RefuseModuleHandle(int32_t code) {
    SetSdkLastError(code);
    return nullptr;
}
