// "mediaFileFind.close": ends the finder's search; the instance stays. No parameters.
#pragma once

#include "core/ReqBase.h"

class CReqMediaFileFindClose : public CReqBase {
public:
    CReqMediaFileFindClose() : CReqBase("mediaFileFind.close") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
