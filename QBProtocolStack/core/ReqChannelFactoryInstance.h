// "<service>.factory.instance" of a service instantiated per channel ("params"."channel"),
// with the instance's release, "<service>.destroy".
#pragma once

#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"

class CReqChannelFactoryInstance : public CReqFactoryInstanceBase {
public:
    using CReqFactoryInstanceBase::CReqFactoryInstanceBase;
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
