// "userManager.getUserInfo": one user by name.
#pragma once

#include "UserRecords.h"
#include "core/ReqBase.h"

class CReqUserManagerGetUserInfo : public CReqBase {
public:
    CReqUserManagerGetUserInfo() : CReqBase("userManager.getUserInfo"), m_user(EmptyUserInfoRecord()) {}
    // The name is the caller's, kept alive until the request has been sent; null sends "".
    void SetParams(const CReqEnvelope& envelope, const char* name) {
        SetEnvelope(envelope);
        m_name = name;
    }
    int32_t EncodeParams(Json::Value& root) override;
    // -1 for a false "result" or an answer without a "user" object.
    int32_t DecodeResult(const Json::Value& root) override;
    const UserInfoRecord& User() const { return m_user; }

private:
    const char* m_name = nullptr;
    UserInfoRecord m_user;
};
