// The function module for device control commands, firmware upgrade, low-rate wireless
// attachments, lock updates, cabin LEDs and notifications to the device.
#pragma once

#include "FunMdlBase.h"
#include "ModuleDefaults.h"

// Each call here is a default that answers without reaching a device; a module built on this one
// overrides the calls it supports, and every call it leaves alone keeps this answer.
class CControlFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    virtual int32_t ControlDevice(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    // The calls that open something give back whatever RefuseModuleHandle makes of kModuleNotBuilt
    // rather than a handle of their own.
    virtual void* StartUpgrade(CDevice*, const void*, void*, int32_t) { return RefuseModuleHandle(kModuleNotBuilt); }
    // The calls that take a handle from those starts answer kModuleNoSuchHandle, whatever handle
    // they are given.
    virtual int32_t ExecuteUpgrade(void*) { return kModuleNoSuchHandle; }
    virtual int32_t StopUpgrade(void*) { return kModuleNoSuchHandle; }
    virtual void* AttachLowRateWPAN(CDevice*, const void*, void*, int32_t) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t DetachLowRateWPAN(void*) { return kModuleNoSuchHandle; }
    virtual int32_t SelectLockToUpdate(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t ControlCabinLED(CDevice*, int32_t, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t SendNotifyToDev(CDevice*, int32_t, const void*, void*, int32_t) { return kModuleNotBuilt; }
};
