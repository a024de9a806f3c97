// "eventManager.getCaps": what the event manager of the device can do (alarm outputs, beeper,
// MMS, alarm bell, access control, alarm server).
#pragma once

#include "EventSubscribeRecords.h"
#include "core/ReqBase.h"

class CReqEventManagerGetCaps : public CReqBase {
public:
    CReqEventManagerGetCaps();
    // -1 on a false "result"; else each member of "params"."caps" that is present sets its word
    // to 1 or 0, and the others stay 0.
    int32_t DecodeResult(const Json::Value& root) override;
    const EventManagerCaps& Result() const { return m_caps; }

private:
    EventManagerCaps m_caps{};
};
