// "mediaFileReader.auth": presents the attach answer's authorisation text on the media
// connection. The text is read when the body is made; it must outlive the send. Its answers
// belong to the stream that follows, so this object decodes none of them.
#pragma once

#include "core/ReqBase.h"

class CReqMediaFileReaderAuth : public CReqBase {
public:
    CReqMediaFileReaderAuth() : CReqBase("mediaFileReader.auth") {}
    void SetParams(const CReqEnvelope& envelope, const char* authInfo) {
        SetEnvelope(envelope);
        m_authInfo = authInfo;
    }
    // No text: not sent.
    int32_t EncodeParams(Json::Value& root) override {
        if (m_authInfo == nullptr) return 0;
        root["params"]["authInfo"] = m_authInfo;
        return 1;
    }
    int32_t DecodeResult(const Json::Value&) override { return kReqOwnDecoderFailure; }

private:
    const char* m_authInfo = nullptr;
};
