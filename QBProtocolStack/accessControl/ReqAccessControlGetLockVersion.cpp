/*
 * After the common result check, copies the lock's version text and parses its build date from
 * "params"."version".
 */
#include "accessControl/ReqAccessControlGetLockVersion.h"

#include "JsonRead.h"
#include "JsonString.h"
#include "vocab/ProtocolConverters.h"

CReqAccessControlGetLockVersion::CReqAccessControlGetLockVersion() : CReqBase("accessControl.getLockVersion") {
    m_info.dwSize = sizeof(m_info);
}

int32_t CReqAccessControlGetLockVersion::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& version = JsonMember(JsonMember(root, "params"), "version");
    GetJsonString(JsonMember(version, "Version"), m_info.version, sizeof m_info.version, true);
    SdkTimeRecord& date = m_info.buildDate;
    const std::string text = JsonReadString(JsonMember(version, "BuildDate"));
    // When StringToTime fails, the date is zeroed and its dwSize restored, so the record still
    // carries its own size.
    if (!StringToTime(text.c_str(), &date)) {
        // A date cut short is no date: nothing of it is kept.
        date = SdkTimeRecord{};
        date.dwSize = sizeof(date);
    }
    return 0;
}
