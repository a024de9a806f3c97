// "accessControl.closeDoor": closes the door the instance stands for. Sent in the secure
// envelope where the device offers it.
#pragma once

#include "core/ReqBase.h"

class CReqAccessControlCloseDoor : public CReqBase {
public:
    CReqAccessControlCloseDoor() : CReqBase("accessControl.closeDoor") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    // "params" : null.
    int32_t EncodeParams(Json::Value& root) override {
        root["params"] = Json::Value::null;
        return 1;
    }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
