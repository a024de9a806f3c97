// The function module for configuration, state, system information and device time.
#pragma once

#include "FunMdlBase.h"
#include "ModuleDefaults.h"

class CConfigFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    virtual int32_t QueryConfig(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t SetupConfig(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t QueryState(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t QuerySystemInfo(CDevice*, void*) { return kModuleNotBuilt; }
    virtual int32_t QueryNewSystemInfo(CDevice*, void*) { return kModuleNotBuilt; }
    virtual int32_t GetDeviceTime(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t SetDeviceTime(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t GetCapsuleLockState(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t GetCapsuleHumanNum(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t GetAuthClassifyList(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t SetSubsystemArmMode(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t GetSubsystemArmMode(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t SetDefenceArmMode(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t GetDefenceArmMode(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }

    // The number of video input channels ("devVideoInput.factory.getCollect"): 0 with the count,
    // else a code with the count unchanged; -1 for a null device or null out.
    int32_t GetVideoInputCount(CDevice* device, int32_t* count, int32_t timeout);
    // The device class ("magicBox.getDeviceClass"; its result is the function's, the class is
    // stored only on success) and, independently, the device type text into the buffer (at most
    // size - 1 characters). -1 for a null device, a null buffer or a size below 1.
    int32_t GetDeviceClass(CDevice* device, uint32_t* deviceClass, char* deviceType, int32_t size, int32_t timeout);
};
