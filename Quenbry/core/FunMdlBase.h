// Base of the SDK's function modules. The manager starts and stops every module and tells
// each one when a device is logged out, so that it can close what belongs to that device. A
// module reaches the rest of the library through its context (core/ModuleContext.h).
// The helpers below are the steps every device operation of a module shares: a fresh
// envelope, the method check, and the wait times of the fixed internal requests.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/ModuleContext.h"
#include "core/ReqEnvelope.h"

class CDevice;
class CDeviceRegistry;
class CMethodSupport;
class CNetworkValues;
class CRequestDispatch;

class CFunMdlBase {
public:
    // A wait below 1 is the device module's answer wait time (QB_SetNetworkParam).
    static constexpr int32_t kDefaultWait = 0;
    // The release of a service instance after a call is sent but not waited for.
    static constexpr int32_t kReleaseWaitMs = 1;

    explicit CFunMdlBase(CModuleContext* context) : m_context(context) {}
    virtual ~CFunMdlBase() = default;
    CFunMdlBase(const CFunMdlBase&) = delete;
    CFunMdlBase& operator=(const CFunMdlBase&) = delete;

    // Negative on failure. The base start runs the module's own stop, so that a module
    // starts from an empty handle list.
    virtual int32_t Start() { return Stop(); }
    virtual int32_t Stop() { return 0; }
    virtual int32_t OnDeviceGone(CDevice* /*device*/) { return 0; }

    CModuleContext* Context() const { return m_context; }

protected:
    // The device module's services (device/DeviceFunMdl.h).
    CDeviceRegistry* Registry() const;
    CRequestDispatch* Dispatch() const;
    CMethodSupport* Methods() const;
    CNetworkValues* Network() const;
    // {the device's session id, a new request id, the object id}.
    CReqEnvelope Envelope(CDevice* device, uint32_t objectId = 0) const;
    // 0 when the device lists the method; QB_ERROR_NOT_SUPPORTED, or QB_ERROR_TIMEOUT when its
    // method list did not come within the wait.
    int32_t CheckMethod(CDevice* device, const char* method, int32_t timeoutMs) const;

    CModuleContext* m_context;
};

// A caller's versioned record is usable when it is there and its dwSize is at least 1.
inline bool HasRecord(const void* record) {
    if (!record) return false;
    uint32_t size = 0;
    std::memcpy(&size, record, sizeof size);
    return size >= 1;
}
