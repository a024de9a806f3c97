// A service instance's capability query, for a service the caller names. The caller takes the
// raw answer text; the decoder only checks "result".
#pragma once

#include "core/ReqBase.h"

class CReqNamedGetCaps : public CReqBase {
public:
    explicit CReqNamedGetCaps(const char* method) : CReqBase(method) {}
    void SetParams(const CReqEnvelope& envelope, int32_t channel);
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    int32_t m_channel = 0;
};
