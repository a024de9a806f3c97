// "eventManager.confirmEvent": acknowledges an event; with a password it becomes
// "eventManager.confirmEventByPassword" and the password goes as a digest.
#pragma once

#include "AlarmRecords.h"
#include "core/ReqBase.h"
#include "global/LoginDigestContext.h"

class CReqEventManagerConfirmEvent : public CReqBase {
public:
    CReqEventManagerConfirmEvent() : CReqBase("eventManager.confirmEvent") { m_param.dwSize = sizeof m_param; }
    // The record's words are copied; its texts stay the caller's.
    void SetParams(const CReqEnvelope& envelope, const ConfirmEventParam& param);
    void SetParamsWithPassword(const CReqEnvelope& envelope, const ConfirmEventParam& param,
                               const LoginDigestContext& context, const char* userName);
    // The method follows the password; nothing goes for an unknown authority type with a password.
    std::unique_ptr<char[]> Encode(uint32_t& length) override;
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    ConfirmEventParam m_param{};
    LoginDigestContext m_context{};
    const char* m_userName = nullptr;
};
