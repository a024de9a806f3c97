// "configManager.restore": puts the named configurations back to their defaults. The names
// come as one text joined by "&&" and go out as the array "names".
#pragma once

#include "core/ReqBase.h"

class CReqConfigManagerRestore : public CReqBase {
public:
    CReqConfigManagerRestore() : CReqBase("configManager.restore") {}
    // The text is kept by reference until the send returns.
    void SetParams(const CReqEnvelope& envelope, const char* names);
    // Refuses (nothing is sent) a null or empty names text.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    const char* m_names = nullptr;
};
