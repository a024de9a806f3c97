// "mediaFileReader.stop": stops the reader's stream. No parameters.
#pragma once

#include "core/ReqBase.h"

// DecodeResult passes OwnDecoderRule's verdict through unchanged, so its return value is the
// caller's only sign of success.
class CReqMediaFileReaderStop : public CReqBase {
public:
    CReqMediaFileReaderStop() : CReqBase("mediaFileReader.stop") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
