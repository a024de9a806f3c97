// Ending a talk instance's call ("params" : null) and the instance itself (no params).
#pragma once

#include "core/ReqBase.h"

// Shared by hangup and refuse: the request goes with "params" set to null and succeeds by the
// common result rule. The inherited constructor is protected, so only subclasses choose the method
// name.
class CReqVideoTalkPeerCallEnd : public CReqBase {
public:
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    int32_t EncodeParams(Json::Value& root) override {
        root["params"] = Json::Value(Json::nullValue);
        return 1;
    }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

protected:
    using CReqBase::CReqBase;
};

class CReqVideoTalkPeerHangup : public CReqVideoTalkPeerCallEnd {
public:
    CReqVideoTalkPeerHangup() : CReqVideoTalkPeerCallEnd("VideoTalkPeer.hangup") {}
};

class CReqVideoTalkPeerRefuse : public CReqVideoTalkPeerCallEnd {
public:
    CReqVideoTalkPeerRefuse() : CReqVideoTalkPeerCallEnd("VideoTalkPeer.refuse") {}
};

// Overrides neither encoding nor decoding, so both follow CReqBase.
class CReqVideoTalkPeerDestroy : public CReqBase {
public:
    CReqVideoTalkPeerDestroy() : CReqBase("VideoTalkPeer.destroy") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
};
