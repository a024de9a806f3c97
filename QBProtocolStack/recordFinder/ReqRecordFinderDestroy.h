// "RecordFinder.destroy" and "RecordFinder.stopFind": on the finder named by the envelope's
// object id, no parameters.
#pragma once

#include "core/ReqBase.h"

class CReqRecordFinderDestroy : public CReqBase {
public:
    CReqRecordFinderDestroy() : CReqBase("RecordFinder.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};

class CReqRecordFinderStopFind : public CReqBase {
public:
    CReqRecordFinderStopFind() : CReqBase("RecordFinder.stopFind") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
