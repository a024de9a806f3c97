// The "devVideoOutput" service instance of one video output, and its release.
#pragma once

#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"

// "devVideoOutput.factory.instance" for the output channel ("params"."channel").
class CReqDevVideoOutputFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqDevVideoOutputFactoryInstance() : CReqFactoryInstanceBase("devVideoOutput.factory.instance") {}
    void SetParams(const CReqEnvelope& envelope, int32_t channel) {
        SetEnvelope(envelope);
        m_channel = channel;
    }
    int32_t EncodeParams(Json::Value& root) override {
        root["params"]["channel"] = Json::Int(m_channel);
        return 1;
    }

private:
    int32_t m_channel = 0;
};

class CReqDevVideoOutputDestroy : public CReqBase {
public:
    CReqDevVideoOutputDestroy() : CReqBase("devVideoOutput.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
