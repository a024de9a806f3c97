// Actions on a logged-in connection: end it, or block its peer for a number of seconds.
#pragma once

#include "core/ReqBase.h"

// Ends the connection with the given id; "result" decides success.
class CReqUserManagerKickOut : public CReqBase {
public:
    CReqUserManagerKickOut() : CReqBase("userManager.kickOut") {}
    void SetParams(const CReqEnvelope& envelope, uint32_t id) {
        SetEnvelope(envelope);
        m_id = id;
    }
    int32_t EncodeParams(Json::Value& root) override {
        // Sent as an unsigned JSON number, so ids above INT32_MAX keep their value.
        root["params"]["id"] = Json::Value(Json::UInt(m_id));
        return 1;
    }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    uint32_t m_id = 0;
};

// Blocks the peer of connection id for m_seconds seconds.
class CReqUserManagerBlockPeer : public CReqBase {
public:
    CReqUserManagerBlockPeer() : CReqBase("userManager.blockPeer") {}
    void SetParams(const CReqEnvelope& envelope, uint32_t id, uint32_t seconds) {
        SetEnvelope(envelope);
        m_id = id;
        m_seconds = seconds;
    }
    int32_t EncodeParams(Json::Value& root) override {
        root["params"]["id"] = Json::Value(Json::UInt(m_id));
        // The seconds value is sent as given, with no range check here.
        root["params"]["seconds"] = Json::Value(Json::UInt(m_seconds));
        return 1;
    }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    uint32_t m_id = 0;
    uint32_t m_seconds = 0;
};
