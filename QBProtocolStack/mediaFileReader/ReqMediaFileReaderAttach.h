// "mediaFileReader.attach": asks for a media connection; the answer names its port and the
// authorisation text that connection presents.
#pragma once

#include <string>

#include "core/ReqBase.h"

class CReqMediaFileReaderAttach : public CReqBase {
public:
    CReqMediaFileReaderAttach() : CReqBase("mediaFileReader.attach") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override;

    int32_t Port() const { return m_port; }
    const std::string& AuthInfo() const { return m_authInfo; }

private:
    int32_t m_port = 0;
    std::string m_authInfo;
};
