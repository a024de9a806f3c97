// What a module operation answers until its family is built: operations on a login handle
// report that the device's method is not offered, and operations on a module's own handle
// find no such handle (the module keeps none yet). Handle-returning operations store the
// failure themselves and return null, as every module operation does.
#pragma once

#include <cstdint>

#include "exports/LastError.h"
#include "quenbry/quenbry.h"

constexpr int32_t kModuleNotBuilt = QB_ERROR_NOT_SUPPORTED;
constexpr int32_t kModuleNoSuchHandle = QB_ERROR_INVALID_HANDLE;

inline void* RefuseModuleHandle(int32_t code) {
    SetSdkLastError(code);
    return nullptr;
}
