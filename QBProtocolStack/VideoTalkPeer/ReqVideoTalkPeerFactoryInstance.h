// "VideoTalkPeer.factory.instance": creates the talk instance of a channel, named as text.
#pragma once

#include "core/ReqFactoryInstance.h"

class CReqVideoTalkPeerFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqVideoTalkPeerFactoryInstance() : CReqFactoryInstanceBase("VideoTalkPeer.factory.instance") {}
    void SetParams(const CReqEnvelope& envelope, int32_t channel) {
        SetEnvelope(envelope);
        m_channel = channel;
    }
    int32_t EncodeParams(Json::Value& root) override {
        // The channel goes as decimal text, not a number: channel 3 is sent as "3", whereas the
        // door service's instance sends its channel as a JSON integer.
        root["params"]["Channel"] = std::to_string(m_channel);
        return 1;
    }

private:
    int32_t m_channel = 0;
};
