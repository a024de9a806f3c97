/*
 * Sends the user name and reads the answer's "user" object into the held UserInfoRecord.
 */
#include "userManager/ReqUserManagerGetUserInfo.h"

#include "JsonRead.h"
#include "userManager/UserRecordCodecs.h"

int32_t CReqUserManagerGetUserInfo::EncodeParams(Json::Value& root) {
    // m_name is the caller's pointer and is read only here, so it must still be valid when
    // encoding runs.
    root["params"]["name"] = m_name ? m_name : "";
    return 1;
}

int32_t CReqUserManagerGetUserInfo::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& user = JsonMember(JsonMember(root, "params"), "user");
    // A missing "user" counts as a failed answer, not an empty one.
    if (user.isNull()) return kReqOwnDecoderFailure;
    DecodeUserInfoRecord(user, m_user);
    return 0;
}
