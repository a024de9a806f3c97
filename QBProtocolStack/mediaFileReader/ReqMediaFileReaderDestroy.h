// "mediaFileReader.destroy": ends the reader instance named by the envelope. No parameters.
#pragma once

#include "core/ReqBase.h"

class CReqMediaFileReaderDestroy : public CReqBase {
public:
    CReqMediaFileReaderDestroy() : CReqBase("mediaFileReader.destroy") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
