/*
 * Shared support for password-bearing alarm requests. SetCredentials stores the login context and
 * user name, which WritePassword later turns into the "pwd" digest. DecodeAlarmArmDetail reads the
 * source and link lists from an arming answer.
 */
#include "alarm/ReqAlarmPassword.h"

#include <string>

#include "JsonRead.h"
#include "alarm/ArmingPasswordDigest.h"

void CReqAlarmPasswordBase::SetCredentials(const LoginDigestContext& context, const char* userName) {
    m_context = context;
    m_userName = userName;
}

bool CReqAlarmPasswordBase::WritePassword(Json::Value& root, const char* password) const {
    std::string digest;
    // exactCase is false, so an authority type of "basic" or "BASIC" also selects Basic.
    if (!ArmingPasswordDigest(password, m_userName, m_context, false, digest)) return false;
    root["params"]["pwd"] = digest;
    return true;
}

namespace {

void ReadList(const Json::Value& list, int32_t& count, int32_t (&values)[256]) {
    // The count is reset first, so a missing or non-array list reports 0 rather than the count
    // from an earlier decode.
    count = 0;
    if (!list.isArray()) return;
    // A list of 300 entries stores the first 256 values and reports 256.
    const uint32_t n = list.size() < 256 ? list.size() : 256;
    count = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) values[i] = JsonReadInt32(JsonElement(list, i));
}

}  // namespace

void DecodeAlarmArmDetail(const Json::Value& root, AlarmArmDetail& detail) {
    const Json::Value& detailValue = JsonMember(JsonMember(root, "params"), "detail");
    if (detailValue.isNull()) return;
    ReadList(JsonMember(detailValue, "AlarmSource"), detail.nSourceCount, detail.nSources);
    ReadList(JsonMember(detailValue, "AlarmLink"), detail.nLinkCount, detail.nLinks);
}
