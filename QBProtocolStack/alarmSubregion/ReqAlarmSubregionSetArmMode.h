// "alarmSubregion.setArmMode": arms or disarms one sub-region, with the user's password as a
// digest; the answer may name the alarm sources and links in the way. Sent without an instance.
#pragma once

#include "alarm/ReqAlarmPassword.h"

class CReqAlarmSubregionSetArmMode : public CReqAlarmPasswordBase {
public:
    CReqAlarmSubregionSetArmMode() : CReqAlarmPasswordBase("alarmSubregion.setArmMode") {
        m_param.dwSize = sizeof m_param;
        m_detail.dwSize = sizeof m_detail;
    }
    void SetParams(const CReqEnvelope& envelope, const SubregionArmModeInput& param,
                   const LoginDigestContext& context, const char* userName);
    int32_t EncodeParams(Json::Value& root) override;
    // The detail lists are read; only "result" decides.
    int32_t DecodeResult(const Json::Value& root) override;
    const AlarmArmDetail& GetResult() const { return m_detail; }

private:
    SubregionArmModeInput m_param{};
    AlarmArmDetail m_detail{};
};
