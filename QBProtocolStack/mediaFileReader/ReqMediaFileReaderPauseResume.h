// "mediaFileReader.pause" or "mediaFileReader.resume", chosen at construction. No parameters.
#pragma once

#include "core/ReqBase.h"

// The constructor flag picks the method: true sends pause, false sends resume. The answer is
// judged only by OwnDecoderRule.
class CReqMediaFileReaderPauseResume : public CReqBase {
public:
    explicit CReqMediaFileReaderPauseResume(bool pause)
        : CReqBase(pause ? "mediaFileReader.pause" : "mediaFileReader.resume") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
