// "accessControlManager.destroy": ends the access-control manager instance of the envelope.
#pragma once

#include "core/ReqBase.h"

class CReqAccessControlManagerDestroy : public CReqBase {
public:
    CReqAccessControlManagerDestroy() : CReqBase("accessControlManager.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
