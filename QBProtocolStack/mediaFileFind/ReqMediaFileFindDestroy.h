// "mediaFileFind.destroy": ends the finder instance named by the envelope. No parameters.
#pragma once

#include "core/ReqBase.h"

class CReqMediaFileFindDestroy : public CReqBase {
public:
    CReqMediaFileFindDestroy() : CReqBase("mediaFileFind.destroy") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
