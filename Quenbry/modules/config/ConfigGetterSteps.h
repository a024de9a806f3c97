// The steps every getter of the configuration module shares: a device, the method on its list
// (nothing is sent for a method the device does not offer), then the request, whose answer is
// read only when it succeeded.
#pragma once

#include "modules/config/ConfigFunMdl.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"

template <class Request, class Read>
int32_t CConfigFunMdl::RunGetter(CDevice* device, const char* method, int32_t timeout, Request& request,
                                 uint32_t objectId, Read&& read) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = CheckMethod(device, method, timeout)) return check;
    request.SetEnvelope(Envelope(device, objectId));
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, timeout);
    if (result == 0) read();
    return result;
}
