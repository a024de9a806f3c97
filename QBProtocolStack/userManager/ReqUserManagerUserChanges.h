// A user added (with its password in the device's form) or changed under its current name
// (never with a password). The record and the login's challenge are copied whole.
#pragma once

#include <string>

#include "UserRecords.h"
#include "core/ReqBase.h"
#include "global/LoginDigestContext.h"

class CReqUserManagerAddUser : public CReqBase {
public:
    CReqUserManagerAddUser() : CReqBase("userManager.addUser"), m_user(EmptyUserInfoRecord()) {}
    void SetParams(const CReqEnvelope& envelope, const UserInfoRecord& user, const LoginDigestContext& digest) {
        SetEnvelope(envelope);
        m_user = user;
        m_digest = digest;
    }
    // Gives the request up when the device's authority type has no password form this library
    // knows: an account must not be made with an empty password.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    UserInfoRecord m_user;
    LoginDigestContext m_digest{};
};

class CReqUserManagerModifyUser : public CReqBase {
public:
    CReqUserManagerModifyUser() : CReqBase("userManager.modifyUser"), m_user(EmptyUserInfoRecord()) {}
    // A null name is the empty name. The challenge is kept with the request but not used.
    void SetParams(const CReqEnvelope& envelope, const char* name, const UserInfoRecord& user,
                   const LoginDigestContext& digest) {
        SetEnvelope(envelope);
        m_name = name ? name : "";
        m_user = user;
        m_digest = digest;
    }
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    std::string m_name;
    UserInfoRecord m_user;
    LoginDigestContext m_digest{};
};
