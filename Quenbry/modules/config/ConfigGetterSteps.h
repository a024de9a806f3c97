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
    const int32_t result = Devices()->SendRequestAndWait(device, &request, timeout);
    if (result == 0) read();
    return result;
}

// Makes an instance for the holder when the caller gave none; the factory's code, or
// QB_ERROR_NO_INSTANCE when it succeeded without an id.
template <class Create>
int32_t Obtain(CConfigInstance& holder, uint32_t givenId, Create&& create) {
    if (givenId != 0) return 0;
    uint32_t made = 0;
    const int32_t created = create(&made);
    holder.Adopt(made);
    if (created != 0) return created;
    return made != 0 ? 0 : QB_ERROR_NO_INSTANCE;
}

template <class Instance, class Request, class Read>
int32_t CConfigFunMdl::RunOnHeldInstance(CDevice* device, uint32_t givenId, const char* method, int32_t timeout,
                                         Request& request, Read&& read) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = CheckMethod(device, method, timeout)) return check;
    Instance instance(m_manager, device, givenId, [](auto& factory, const CReqEnvelope& envelope) {
        factory.SetEnvelope(envelope);
    });
    if (instance.Result() != 0) return instance.Result();
    if (instance.Id() == 0) return QB_ERROR_NO_INSTANCE;
    return RunGetter(device, method, timeout, request, instance.Id(), read);
}
