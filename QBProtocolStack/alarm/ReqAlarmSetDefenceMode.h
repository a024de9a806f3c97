// "alarm.setDefenceMode": arms or disarms one defence area, with the user's password as a
// digest. Sent without an alarm instance.
#pragma once

#include "alarm/ReqAlarmPassword.h"

class CReqAlarmSetDefenceMode : public CReqAlarmPasswordBase {
public:
    CReqAlarmSetDefenceMode() : CReqAlarmPasswordBase("alarm.setDefenceMode") {
        m_param.dwSize = sizeof m_param;
        m_result.dwSize = sizeof m_result;
    }
    void SetParams(const CReqEnvelope& envelope, const DefenceModeInput& param, const LoginDigestContext& context,
                   const char* userName);
    // "mode" only for 1 and 2; any other mode is left out and the request still goes.
    int32_t EncodeParams(Json::Value& root) override;
    const DefenceModeResult& GetResult() const { return m_result; }

private:
    DefenceModeInput m_param{};
    DefenceModeResult m_result{};
};
