// The "split" service instance of one video output, and its release.
#pragma once

#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"

// "split.factory.instance" for the output channel ("params"."channel").
class CReqSplitFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqSplitFactoryInstance() : CReqFactoryInstanceBase("split.factory.instance") {}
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

class CReqSplitDestroy : public CReqBase {
public:
    CReqSplitDestroy() : CReqBase("split.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};

// "split.saveSources": keeps the windows' sources across a restart of the device.
class CReqSplitSaveSources : public CReqBase {
public:
    CReqSplitSaveSources() : CReqBase("split.saveSources") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
