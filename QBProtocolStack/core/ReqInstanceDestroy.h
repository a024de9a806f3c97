// "<service>.destroy" of the services whose destroy answer is read like their instance
// answer: "result" as an unsigned number, non-zero 0, zero (or false, or missing) -1. The
// envelope's object id is left as it is.
#pragma once

#include "JsonRead.h"
#include "core/ReqBase.h"

class CReqInstanceDestroyBase : public CReqBase {
public:
    using CReqBase::CReqBase;
    int32_t DecodeResult(const Json::Value& root) override {
        return JsonReadUInt32(JsonMember(root, "result")) != 0 ? 0 : kReqOwnDecoderFailure;
    }
};
