/*
 * Sends "Security.getEncryptInfo" with null params and reads the answer's key algorithm name,
 * public key text and cipher names into m_record. CEncryptInfoParser then turns that record into
 * the modulus, exponent and cipher mask that GetResult copies out, so DecodeResult must run before
 * GetResult.
 */
#include "security/ReqSecurityGetEncryptInfo.h"

#include <cstring>

#include "JsonRead.h"
#include "JsonString.h"

CReqSecurityGetEncryptInfo::CReqSecurityGetEncryptInfo() : CReqBase("Security.getEncryptInfo") {}

CReqSecurityGetEncryptInfo::~CReqSecurityGetEncryptInfo() = default;

int32_t CReqSecurityGetEncryptInfo::EncodeParams(Json::Value& root) {
    root["params"] = Json::Value::null;
    return 1;
}

int32_t CReqSecurityGetEncryptInfo::DecodeResult(const Json::Value& root) {
    // Clearing first means fields and cipher slots missing from this answer carry no text from an
    // earlier one.
    std::memset(&m_record, 0, sizeof m_record);
    const Json::Value& params = JsonMember(root, "params");
    GetJsonString(JsonMember(params, "asymmetric"), m_record.asymmetric, sizeof m_record.asymmetric, false);
    GetJsonString(JsonMember(params, "pub"), m_record.pub, sizeof m_record.pub, false);
    const Json::Value& ciphers = JsonMember(params, "cipher");
    // A "cipher" that is not an array gives no names; names beyond the record's slots are dropped.
    const uint32_t count = ciphers.isArray() ? ciphers.size() : 0;
    constexpr uint32_t kSlots = sizeof m_record.cipher / sizeof m_record.cipher[0];
    for (uint32_t i = 0; i < count && i < kSlots; ++i)
        GetJsonString(JsonElement(ciphers, i), m_record.cipher[i], sizeof m_record.cipher[i], false);
    // The parser's return value becomes DecodeResult's result.
    return CEncryptInfoParser::Parse(m_record, m_modulus, m_exponent, m_cipherMask);
}

void CReqSecurityGetEncryptInfo::GetResult(std::string& modulus, std::string& exponent, int32_t& cipherMask) const {
    modulus = m_modulus;
    exponent = m_exponent;
    cipherMask = m_cipherMask;
}
