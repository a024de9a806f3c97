// "alarm.setArmMode": arms or disarms the alarm host, with the user's password as a digest.
// The extended form adds a profile and reads the alarm sources and links that stop arming.
#pragma once

#include "alarm/ReqAlarmPassword.h"

class CReqAlarmSetArmMode : public CReqAlarmPasswordBase {
public:
    CReqAlarmSetArmMode() : CReqAlarmPasswordBase("alarm.setArmMode") { m_param.dwSize = sizeof m_param; }
    void SetParams(const CReqEnvelope& envelope, const AlarmArmModeInput& param, const LoginDigestContext& context,
                   const char* userName);
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    AlarmArmModeInput m_param{};
};

class CReqAlarmSetArmModeEx : public CReqAlarmPasswordBase {
public:
    CReqAlarmSetArmModeEx() : CReqAlarmPasswordBase("alarm.setArmMode") {
        m_param.dwSize = sizeof m_param;
        m_detail.dwSize = sizeof m_detail;
    }
    void SetParams(const CReqEnvelope& envelope, const AlarmArmModeExInput& param, const LoginDigestContext& context,
                   const char* userName);
    int32_t EncodeParams(Json::Value& root) override;
    // -1 when the device names any alarm source or link, whatever "result" says.
    int32_t DecodeResult(const Json::Value& root) override;
    const AlarmArmDetail& GetResult() const { return m_detail; }

private:
    AlarmArmModeExInput m_param{};
    AlarmArmDetail m_detail{};
};
