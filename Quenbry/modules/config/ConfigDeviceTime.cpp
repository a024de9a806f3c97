// The device's clock: "global.getCurrentTime" into the host's QB_DeviceTime and
// "global.setCurrentTime" from it.
#include <cstddef>

#include "modules/config/ConfigFunMdl.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "ParamConvert.h"
#include "global/ReqGlobalGetCurrentTime.h"
#include "global/ReqGlobalSetCurrentTime.h"

namespace {

// A clock block is usable when its own and its nested dwSize are at least 1. The nested dwSize
// is read only when the outer record reaches it.
bool IsUsableTimeBlock(const DeviceTime* block) {
    if (!HasRecord(block) || block->dwSize < offsetof(DeviceTime, time) + sizeof(uint32_t)) return false;
    return block->time.dwSize >= 1;
}

}  // namespace

int32_t CConfigFunMdl::GetDeviceTime(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    auto* host = static_cast<DeviceTime*>(output);
    if (!HasRecord(input) || !IsUsableTimeBlock(host)) return QB_ERROR_INVALID_PARAM;
    if (const int32_t check = CheckMethod(device, "global.getCurrentTime", timeout)) return check;

    CReqGlobalGetCurrentTime request;
    request.SetEnvelope(Envelope(device));
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, timeout);
    if (result == 0) ParamConvertGetDeviceTime(&request.GetResult(), host);
    return result;
}

int32_t CConfigFunMdl::SetDeviceTime(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const auto* host = static_cast<const DeviceTime*>(input);
    if (!IsUsableTimeBlock(host) || !HasRecord(output)) return QB_ERROR_INVALID_PARAM;
    if (const int32_t check = CheckMethod(device, "global.setCurrentTime", timeout)) return check;

    DeviceTime block = EmptyDeviceTime();
    ParamConvertSetDeviceTime(host, &block);
    CReqGlobalSetCurrentTime request;
    request.SetParams(Envelope(device), block);
    return Dispatch()->SendRequestAndWait(device, &request, timeout);
}
