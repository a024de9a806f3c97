// The "split" service instance of one video output, and its release.
#pragma once

#include "core/ReqBase.h"
#include "core/ReqChannelFactoryInstance.h"

// "split.factory.instance" for the output channel ("params"."channel").
class CReqSplitFactoryInstance : public CReqChannelFactoryInstance {
public:
    CReqSplitFactoryInstance() : CReqChannelFactoryInstance("split.factory.instance") {}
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
