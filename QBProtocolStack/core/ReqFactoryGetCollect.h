// "devVideoInput.factory.getCollect" and "devVideoOutput.factory.getCollect": how many video
// input channels and video outputs a device has ("params"."channels").
#pragma once

#include "core/ReqBase.h"

class CReqFactoryGetCollectBase : public CReqBase {
public:
    using CReqBase::CReqBase;
    // Refuses (-1) an answer whose "result" is not true.
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t ChannelCount() const { return m_channels; }

private:
    int32_t m_channels = 0;
};

class CReqDevVideoInputFactoryGetCollect : public CReqFactoryGetCollectBase {
public:
    CReqDevVideoInputFactoryGetCollect() : CReqFactoryGetCollectBase("devVideoInput.factory.getCollect") {}
};

class CReqDevVideoOutputFactoryGetCollect : public CReqFactoryGetCollectBase {
public:
    CReqDevVideoOutputFactoryGetCollect() : CReqFactoryGetCollectBase("devVideoOutput.factory.getCollect") {}
};
