/*
 * Encodes added and modified users. An addition carries the password converted to the device's
 * form; a modification sends only the record.
 */
#include "userManager/ReqUserManagerUserChanges.h"

#include "core/RecordText.h"
#include "global/LoginPassword.h"
#include "userManager/UserRecordCodecs.h"

int32_t CReqUserManagerAddUser::EncodeParams(Json::Value& root) {
    std::string password;
    // The fixed-size record texts become strings first. A failed conversion returns 0, so nothing
    // is sent.
    if (!MakeAccountPassword(FixedText(m_digest.encryption).c_str(), FixedText(m_user.szName).c_str(),
                             FixedText(m_user.szPassword).c_str(), FixedText(m_digest.realm).c_str(), password))
        return 0;
    Json::Value user = EncodeUserInfoObject(m_user);
    // Added after encoding because EncodeUserInfoObject writes no password.
    user["Password"] = password;
    root["params"]["user"] = user;
    return 1;
}

int32_t CReqUserManagerModifyUser::EncodeParams(Json::Value& root) {
    root["params"]["name"] = m_name;
    root["params"]["user"] = EncodeUserInfoObject(m_user);
    return 1;
}
