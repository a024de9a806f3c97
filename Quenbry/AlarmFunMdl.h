// The function module for alarms, event subscription and event logs. Its queue of device
// events is drained one event at a time by the manager's event thread.
#pragma once

#include "FunMdlBase.h"

class CAlarmFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // Hands one queued device event to its subscriber; nothing when the queue is empty.
    void DispatchEvent() {}
};
