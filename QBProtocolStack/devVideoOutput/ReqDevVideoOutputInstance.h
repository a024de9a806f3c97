// The "devVideoOutput" service instance of one video output, and its release.
#pragma once

#include "core/ReqBase.h"
#include "core/ReqChannelFactoryInstance.h"

// "devVideoOutput.factory.instance" for the output channel ("params"."channel").
class CReqDevVideoOutputFactoryInstance : public CReqChannelFactoryInstance {
public:
    CReqDevVideoOutputFactoryInstance() : CReqChannelFactoryInstance("devVideoOutput.factory.instance") {}
};

class CReqDevVideoOutputDestroy : public CReqBase {
public:
    CReqDevVideoOutputDestroy() : CReqBase("devVideoOutput.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
