// The shapes every QB_* function takes: check the login handle (taking a reference), call one
// module operation, give the reference back, turn the result into the function's result and
// the calling thread's last error. The functions hold no state of their own.
#pragma once

#include <cstdint>

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "exports/LastError.h"
#include "core/Manager.h"
#include "quenbry/quenbry.h"

namespace exports {

template <class Module>
Module* ModuleAt(ModuleSlot slot) {
    return static_cast<Module*>(GetManager().Module(slot));
}

// 4. Unchecked BOOL.
inline QB_BOOL ResultToBool(int32_t result) {
    if (result == 0) return 1;
    SetSdkLastError(result);
    return 0;
}

// The device behind the handle, referenced until the result goes out of scope; empty, with
// QB_ERROR_INVALID_HANDLE stored, when the handle does not name a listed device.
inline DeviceRef CheckedDevice(QB_HANDLE handle) {
    DeviceRef device = GetManager().DeviceModule()->Registry()->Acquire(handle);
    if (!device) SetSdkLastError(QB_ERROR_INVALID_HANDLE);
    return device;
}

// Checked call: with the device referenced, `call(device)`; `refused` when the handle does not
// name a listed device.
template <class Call, class Result>
Result WithDevice(QB_HANDLE handle, Result refused, Call&& call) {
    const DeviceRef device = CheckedDevice(handle);
    if (!device) return refused;
    Result result = call(device.get());
    return result;
}

// 1. Checked BOOL: 0 gives TRUE; any other result is stored and gives FALSE.
template <class Call>
QB_BOOL CheckedBool(QB_HANDLE handle, Call&& call) {
    const DeviceRef device = CheckedDevice(handle);
    if (!device) return 0;
    return ResultToBool(call(device.get()));
}

// 2. Checked BOOL on non-negative: a negative result is stored; TRUE for
// every result of 0 or more.
template <class Call>
QB_BOOL CheckedNonNegative(QB_HANDLE handle, Call&& call) {
    const DeviceRef device = CheckedDevice(handle);
    if (!device) return 0;
    const int32_t result = call(device.get());
    if (result < 0) SetSdkLastError(result);
    return result >= 0 ? 1 : 0;
}

// 3. Checked pass-through: the target's result unchanged (the target stores its own failures).
template <class Result, class Call>
Result CheckedPassThrough(QB_HANDLE handle, Result refused, Call&& call) {
    return WithDevice(handle, refused, call);
}

// 6. Unchecked non-negative: nothing stored.
inline QB_BOOL NonNegative(int32_t result) { return result >= 0 ? 1 : 0; }

// 8. Count: a negative result is stored; the result is returned unchanged.
inline int32_t Count(int32_t result) {
    if (result < 0) SetSdkLastError(result);
    return result;
}

// 9. User list: the count the target wrote (-1 when it failed), 0 for an unknown handle.
template <class Call>
int32_t UserList(QB_HANDLE handle, Call&& call) {
    const DeviceRef device = CheckedDevice(handle);
    if (!device) return 0;
    int32_t count = 0;
    const int32_t result = call(device.get(), &count);
    if (result != 0) SetSdkLastError(result);
    return count;
}

}  // namespace exports
