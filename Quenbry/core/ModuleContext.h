// What a function module reaches of the library, in place of the whole manager: fresh request
// ids, the device module and the other modules by slot, the host's render callbacks, and the
// wake-ups of the manager's threads. The manager is the one context; a module includes this
// header, not the manager's, so the manager and the modules do not include each other.
#pragma once

#include <cstdint>

#include "core/ModuleSlots.h"

class CDevice;
class CDeviceFunMdl;
class CFunMdlBase;
class COsEvent;

// Values the host registers for rendering (QB_RigisterDrawFun, QB_SetDecCallBack); renders
// opened afterwards take them.
struct HostRenderCallbacks {
    void* drawCallback = nullptr;
    void* drawUser = nullptr;
    void* decodeCallback = nullptr;
    void* decodeUser = nullptr;
    void* decodeReserved = nullptr;
};

class CModuleContext {
public:
    // Ids run 1 .. 0x7FFFFFF0 and then start again at 1; never 0.
    virtual uint32_t NextRequestId() = 0;
    virtual CFunMdlBase* Module(ModuleSlot slot) const = 0;
    virtual CDeviceFunMdl* DeviceModule() const = 0;
    // Tells every module that the device is going; QB_ERROR_CLEANUP_FAILED when any failed.
    virtual int32_t OnDeviceGone(CDevice* device) = 0;
    // 0 when the listed device names the configuration in its member names, else
    // QB_ERROR_NOT_SUPPORTED or the failure of a fetch that got no answer (core/Manager.h).
    virtual int32_t CheckConfigName(CDevice* device, const char* name, int32_t timeoutMs) = 0;
    virtual HostRenderCallbacks& Render() = 0;
    // Set by the device module when it queues a disconnect record or a release request, and
    // by the alarm module when it queues an event.
    virtual COsEvent* DisconnectEvent() = 0;
    virtual COsEvent* AlarmEvent() = 0;
    virtual COsEvent* ReleaseEvent() = 0;

protected:
    ~CModuleContext() = default;
};
