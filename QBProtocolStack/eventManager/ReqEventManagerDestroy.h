// "eventManager.destroy": ends the event-manager instance of the envelope. The second class is
// the same request for the capability query.
#pragma once

#include "core/ReqBase.h"

class CReqEventManagerDestroy : public CReqBase {
public:
    CReqEventManagerDestroy() : CReqBase("eventManager.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};

class CReqEventManagerDestroy2 : public CReqEventManagerDestroy {};
