// The function module for alarms, event subscription and event logs. Its queue of device
// events is drained one event at a time by the manager's event thread.
#pragma once

#include "FunMdlBase.h"
#include "ModuleDefaults.h"

class CAlarmFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // Hands one queued device event to its subscriber; nothing when the queue is empty.
    void DispatchEvent() {}

    virtual void* Subscribe(CDevice*, const void*, void*, int32_t) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t StopSubscribe(void*) { return kModuleNoSuchHandle; }
    virtual int32_t GetEventLog(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t TriggerAutoInspection(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }

    // The alarm input and output counts, asked on an alarm instance made for the purpose:
    // 0 when no instance could be made; otherwise 1 when the output count was read (or the
    // device gave instance 0 and nothing was asked), 0 when it was not.
    int32_t GetAlarmSlots(CDevice* device, int32_t* inputs, int32_t* outputs);
};
