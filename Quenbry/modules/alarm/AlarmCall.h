// The steps every alarm-instance operation shares: the method check, the envelope, and the
// send on a service instance held for the call.
#pragma once

#include <cstdint>

#include "core/ModuleContext.h"
#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "device/ServiceInstance.h"

struct AlarmCall {
    CModuleContext* context;
    CDevice* device;
    int32_t waitMs;

    // 0 when the device offers the method, else the check's failure (CDeviceFunMdl::CheckMethod).
    int32_t Check(const char* method) const { return context->DeviceModule()->Methods()->CheckMethod(device, method, waitMs); }
    int32_t Send(CReqBase& request) const { return context->DeviceModule()->Dispatch()->SendRequestAndWait(device, &request, waitMs); }
    CReqEnvelope Envelope(uint32_t objectId) const { return {device->SessionId(), context->NextRequestId(), objectId}; }
    // Sends the request on an instance of the service held for the call: setup gives the
    // request its envelope and parameters. The instance's creation failure is the result.
    template <class Setup>
    int32_t OnInstance(const char* service, uint32_t instanceId, CReqBase& request, Setup setup) const {
        CServiceInstance instance(context, device, service, instanceId);
        return OnHeld(instance, request, setup);
    }
    // As OnInstance, for a service whose factory request the caller prepared.
    template <class Setup>
    int32_t OnInstance(const char* service, uint32_t instanceId, CReqFactoryInstanceBase& factory, CReqBase& request,
                       Setup setup) const {
        CServiceInstance instance(context, device, service, instanceId, factory);
        return OnHeld(instance, request, setup);
    }

private:
    template <class Setup>
    int32_t OnHeld(const CServiceInstance& instance, CReqBase& request, Setup setup) const {
        if (instance.Result() != 0) return instance.Result();
        setup(Envelope(instance.Id()));
        return Send(request);
    }
};
