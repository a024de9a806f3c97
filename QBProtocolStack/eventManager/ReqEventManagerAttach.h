// "eventManager.attach": subscribes to a list of event codes on an event-manager instance. The
// device answers a subscription id ("SID") that its event notifications carry from then on.
#pragma once

#include "EventSubscribeRecords.h"
#include "core/ReqBase.h"

class CReqEventManagerAttach : public CReqBase {
public:
    CReqEventManagerAttach();
    // A copy of the list with proc and object behind it.
    void SetParams(const CReqEnvelope& envelope, const EventAttachParam& param);
    // "codes", and "proc" with "object" when proc is not 0; refused (nothing sent) for a list
    // that holds no code.
    int32_t EncodeParams(Json::Value& root) override;
    // -1 on a false "result"; else "params"."SID", 0 when absent.
    int32_t DecodeResult(const Json::Value& root) override;

    uint32_t Sid() const { return m_sid; }

private:
    EventAttachParam m_param{};
    uint32_t m_sid = 0;
};
