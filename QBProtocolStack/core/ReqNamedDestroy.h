// "<service>.destroy" for a service the caller names: ends the instance in the envelope.
#pragma once

#include "core/ReqBase.h"

class CReqNamedDestroy : public CReqBase {
public:
    explicit CReqNamedDestroy(const char* method) : CReqBase(method) {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
