// "eventManager.detach": ends a subscription. The body is built whole from the subscription's
// block: its object id goes as "object" even when it is 0.
#pragma once

#include <memory>

#include "EventSubscribeRecords.h"
#include "core/ReqSelfBuilt.h"

class CReqEventManagerDetach : public CReqSelfBuilt {
public:
    CReqEventManagerDetach();
    // A copy of the block, whose request id becomes the envelope's.
    void SetParams(const CReqEnvelope& envelope, const EventDetachParam& param);
    // None for a list that holds no code.
    std::unique_ptr<char[]> Encode(uint32_t& length) override;
    // "result" read as true gives 0, anything else -1.
    int32_t Parse(const char* text, uint32_t length) override { return CReqBase::Parse(text, length); }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    EventDetachParam m_param{};
};
