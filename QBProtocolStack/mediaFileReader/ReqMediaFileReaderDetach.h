// "mediaFileReader.detach": detaches the reader from its media connection. No parameters.
#pragma once

#include "core/ReqBase.h"

class CReqMediaFileReaderDetach : public CReqBase {
public:
    CReqMediaFileReaderDetach() : CReqBase("mediaFileReader.detach") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
