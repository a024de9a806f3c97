// "accessControl.destroy": ends the door service instance named by the envelope's object id.
#pragma once

#include "core/ReqBase.h"

class CReqAccessControlDestroy : public CReqBase {
public:
    CReqAccessControlDestroy() : CReqBase("accessControl.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
