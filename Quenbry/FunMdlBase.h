// Base of the SDK's function modules. The manager starts and stops every module and tells
// each one when a device is logged out, so that it can close what belongs to that device.
#pragma once

#include <cstdint>

class CManager;
class CDevice;

class CFunMdlBase {
public:
    explicit CFunMdlBase(CManager* manager) : m_manager(manager) {}
    virtual ~CFunMdlBase() = default;
    CFunMdlBase(const CFunMdlBase&) = delete;
    CFunMdlBase& operator=(const CFunMdlBase&) = delete;

    // Negative on failure. The base start runs the module's own stop, so that a module
    // starts from an empty handle list.
    virtual int32_t Start() { return Stop(); }
    virtual int32_t Stop() { return 0; }
    virtual int32_t OnDeviceGone(CDevice* /*device*/) { return 0; }

    CManager* GetManager() const { return m_manager; }

protected:
    CManager* m_manager;
};
