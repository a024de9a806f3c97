// "Security.getEncryptInfo": the device's RSA public key and the ciphers it offers for
// secure requests. Asked again before every secure request; nothing of it is cached.
#pragma once

#include <string>

#include "EncryptInfoParser.h"
#include "core/ReqBase.h"

class CReqSecurityGetEncryptInfo : public CReqBase {
public:
    CReqSecurityGetEncryptInfo();
    ~CReqSecurityGetEncryptInfo() override;

    // The request id must be a fresh CManager::NextRequestId like every other request's: the
    // device's answer is matched by it, and a second numbering would collide with the first.
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }

    // "params" : null.
    int32_t EncodeParams(Json::Value& root) override;
    // Reads "asymmetric", "pub" and up to ten "cipher" names ("result" is not examined); 0, or
    // -1 when the key text has not the expected form.
    int32_t DecodeResult(const Json::Value& root) override;

    void GetResult(std::string& modulus, std::string& exponent, int32_t& cipherMask) const;
    // The information as it was read, for the wrap.
    const EncryptInfoRecord& Record() const { return m_record; }

private:
    EncryptInfoRecord m_record{};
    std::string m_modulus;
    std::string m_exponent;
    int32_t m_cipherMask = 0;
};
