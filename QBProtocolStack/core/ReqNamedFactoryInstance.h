// "<service>.factory.instance" for a service the caller names; the device's answer is the
// instance's object id.
#pragma once

#include "core/ReqFactoryInstance.h"

class CReqNamedFactoryInstance : public CReqFactoryInstanceBase {
public:
    explicit CReqNamedFactoryInstance(const char* method) : CReqFactoryInstanceBase(method) {}
    void SetParams(const CReqEnvelope& envelope, int32_t channel);
    // The video input and video analysis services are instantiated per channel.
    int32_t EncodeParams(Json::Value& root) override;

private:
    int32_t m_channel = -1;
};
