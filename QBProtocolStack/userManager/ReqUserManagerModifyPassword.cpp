/*
 * Puts the user name and both passwords into params. Each password is converted by
 * MakeAccountPassword with the login's authority type and realm.
 */
#include "userManager/ReqUserManagerModifyPassword.h"

#include "core/RecordText.h"
#include "global/LoginPassword.h"

int32_t CReqUserManagerModifyPassword::EncodeParams(Json::Value& root) {
    const std::string type = FixedText(m_digest.encryption);
    const std::string realm = FixedText(m_digest.realm);
    std::string oldForm;
    std::string newForm;
    // If either conversion fails, returning 0 gives the request up with nothing written to params.
    if (!MakeAccountPassword(type.c_str(), m_name.c_str(), m_old.c_str(), realm.c_str(), oldForm) ||
        !MakeAccountPassword(type.c_str(), m_name.c_str(), m_new.c_str(), realm.c_str(), newForm))
        return 0;
    Json::Value& params = root["params"];
    params["name"] = m_name;
    params["pwdOld"] = oldForm;
    params["pwd"] = newForm;
    return 1;
}
