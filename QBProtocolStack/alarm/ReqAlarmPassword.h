// The common part of the requests that prove the user by "pwd": the session's login challenge
// and user name, and the detail lists a refused arming names.
#pragma once

#include "AlarmRecords.h"
#include "core/ReqBase.h"
#include "global/LoginDigestContext.h"

class CReqAlarmPasswordBase : public CReqBase {
public:
    using CReqBase::CReqBase;

protected:
    // The context is copied; the user name is kept by reference (empty for none).
    void SetCredentials(const LoginDigestContext& context, const char* userName);
    // Writes "params"."pwd"; false (the request must not go) for an unknown authority type.
    bool WritePassword(Json::Value& root, const char* password) const;

    LoginDigestContext m_context{};
    const char* m_userName = nullptr;
};

// "params"."detail"."AlarmSource" and "AlarmLink" (at most 256 each) into the block; absent or
// non-array lists give counts of 0. Nothing when "params" or "detail" is null.
void DecodeAlarmArmDetail(const Json::Value& root, AlarmArmDetail& detail);
