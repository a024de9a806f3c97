// "storage.getStreamUri": the device's own stream URI of a recorded file.
#pragma once

#include <string>

#include "core/ReqBase.h"

class CReqStorageGetStreamUri : public CReqBase {
public:
    CReqStorageGetStreamUri() : CReqBase("storage.getStreamUri") {}
    // A null name asks for the device's root.
    void SetParams(const CReqEnvelope& envelope, const char* fileName) {
        SetEnvelope(envelope);
        m_fileName = fileName ? fileName : "/";
    }
    int32_t EncodeParams(Json::Value& root) override {
        root["params"]["fileName"] = m_fileName;
        return 1;
    }
    int32_t DecodeResult(const Json::Value& root) override;
    const std::string& Uri() const { return m_uri; }

private:
    std::string m_fileName;
    std::string m_uri;
};
