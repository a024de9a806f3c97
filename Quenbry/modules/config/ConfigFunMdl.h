// The function module for configuration, state, system information and device time.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CConfigFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // The configuration named in the QB_QueryConfigParam, as the device's whole answer text
    // in the QB_QueryConfigResult's buffer, its length in the record when it covers the field.
    virtual int32_t QueryConfig(CDevice* device, const void* input, void* output, int32_t timeout);
    // Writes the QB_SetupConfigParam's JSON text as the named configuration's table; the apply
    // flags go into the QB_SetupConfigResult.
    virtual int32_t SetupConfig(CDevice* device, const void* input, void* output, int32_t timeout);
    // The state of a type into the caller's buffer; the alarm types are the alarm module's.
    // Types not built yet answer that the device does not offer them.
    virtual int32_t QueryState(CDevice* device, const void* input, void* output, int32_t timeout);
    // The capabilities of an info type into the record's buffer (the alarm types so far).
    virtual int32_t QuerySystemInfo(CDevice* device, void* record);
    virtual int32_t QueryNewSystemInfo(CDevice*, void*) { return kModuleNotBuilt; }
    // The device's clock into the QB_DeviceTime (input: a record of dwSize 1 or more).
    virtual int32_t GetDeviceTime(CDevice* device, const void* input, void* output, int32_t timeout);
    // Sets the device's clock from the QB_DeviceTime (output: a record of dwSize 1 or more).
    virtual int32_t SetDeviceTime(CDevice* device, const void* input, void* output, int32_t timeout);
    // Capsule, arm-mode and right-classification operations: (input, output) records of
    // quenbry/alarm.h; the arming passwords go only as digests.
    virtual int32_t GetCapsuleLockState(CDevice* device, const void* input, void* output, int32_t timeout);
    virtual int32_t GetCapsuleHumanNum(CDevice* device, const void* input, void* output, int32_t timeout);
    virtual int32_t GetAuthClassifyList(CDevice* device, const void* input, void* output, int32_t timeout);
    // The 2060-byte detail block is written into the output whatever the result.
    virtual int32_t SetSubsystemArmMode(CDevice* device, const void* input, void* output, int32_t timeout);
    virtual int32_t GetSubsystemArmMode(CDevice* device, const void* input, void* output, int32_t timeout);
    // One 32-bit result word is written on success.
    virtual int32_t SetDefenceArmMode(CDevice* device, const void* input, void* output, int32_t timeout);
    virtual int32_t GetDefenceArmMode(CDevice* device, const void* input, void* output, int32_t timeout);

    // The number of video input channels ("devVideoInput.factory.getCollect"): 0 with the count,
    // else a code with the count unchanged; -1 for a null device or null out.
    int32_t GetVideoInputCount(CDevice* device, int32_t* count, int32_t timeout);
    // The device class ("magicBox.getDeviceClass"; its result is the function's, the class is
    // stored only on success) and, independently, the device type text into the buffer (at most
    // size - 1 characters). -1 for a null device, a null buffer or a size below 1.
    int32_t GetDeviceClass(CDevice* device, uint32_t* deviceClass, char* deviceType, int32_t size, int32_t timeout);

    // ---- configManager instances and configuration files ----
    // "configManager.factory.instance" with the default wait: the id is 0 first and the
    // instance's on success; the send's code.
    int32_t CreateConfigManager(CDevice* device, uint32_t* instanceId);
    // "configManager.destroy", not waited for (1 ms); -1 without sending for id 0.
    int32_t DestroyConfigManager(CDevice* device, uint32_t instanceId);
    // Drop the configuration file / restore named configurations (a QB_RestoreConfigParam),
    // on the given instance or, for 0, on one made and released around the request.
    int32_t DeleteConfigFile(CDevice* device, uint32_t instanceId, int32_t timeout);
    int32_t RestoreConfig(CDevice* device, uint32_t instanceId, const void* input, int32_t timeout);
};

// Holds a configManager instance and releases it when it goes out of scope.
class CConfigManagerGuard {
public:
    CConfigManagerGuard(CConfigFunMdl* module, CDevice* device, uint32_t instanceId)
        : m_module(module), m_device(device), m_id(instanceId) {}
    ~CConfigManagerGuard() {
        if (m_id != 0) m_module->DestroyConfigManager(m_device, m_id);
    }
    CConfigManagerGuard(const CConfigManagerGuard&) = delete;
    CConfigManagerGuard& operator=(const CConfigManagerGuard&) = delete;
    uint32_t Id() const { return m_id; }

private:
    CConfigFunMdl* m_module;
    CDevice* m_device;
    uint32_t m_id;
};
