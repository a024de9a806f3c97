// "userManager.modifyPassword": the old and the new password, each in the device's form.
#pragma once

#include <string>

#include "core/ReqBase.h"
#include "global/LoginDigestContext.h"

class CReqUserManagerModifyPassword : public CReqBase {
public:
    CReqUserManagerModifyPassword() : CReqBase("userManager.modifyPassword") {}
    // Null texts are empty ones; all are copied.
    void SetParams(const CReqEnvelope& envelope, const char* name, const char* newPassword, const char* oldPassword,
                   const LoginDigestContext& digest) {
        SetEnvelope(envelope);
        m_name = name ? name : "";
        m_new = newPassword ? newPassword : "";
        m_old = oldPassword ? oldPassword : "";
        m_digest = digest;
    }
    // Gives the request up for an authority type without a known password form.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    std::string m_name;
    std::string m_new;
    std::string m_old;
    LoginDigestContext m_digest{};
};
