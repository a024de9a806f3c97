// The function module for device control commands, firmware upgrade, low-rate wireless
// attachments, lock updates, cabin LEDs and notifications to the device.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CControlFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // The control command: input {dwSize, type, parameter record}, optional result record.
    // The record-updater commands run here; the door and cabin LED commands in the access
    // module; the families not built yet answer that the device does not offer them.
    virtual int32_t ControlDevice(CDevice* device, const void* input, void* output, int32_t waitMs);
    // Insert, update, remove and clear (types 12 to 15, 21, 22) on a record updater instance.
    // Acknowledges an event (a QB_ConfirmEventParam) on an event-manager instance made for the
    // call; with a password the by-password method, the password sent as a digest.
    int32_t ConfirmEvent(CDevice* device, const void* param, int32_t waitMs);
    int32_t UpdateRecords(CDevice* device, int32_t type, const void* param, void* output, int32_t waitMs);
    virtual void* StartUpgrade(CDevice*, const void*, void*, int32_t) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t ExecuteUpgrade(void*) { return kModuleNoSuchHandle; }
    virtual int32_t StopUpgrade(void*) { return kModuleNoSuchHandle; }
    virtual void* AttachLowRateWPAN(CDevice*, const void*, void*, int32_t) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t DetachLowRateWPAN(void*) { return kModuleNoSuchHandle; }
    virtual int32_t SelectLockToUpdate(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t ControlCabinLED(CDevice*, int32_t, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t SendNotifyToDev(CDevice*, int32_t, const void*, void*, int32_t) { return kModuleNotBuilt; }
};
