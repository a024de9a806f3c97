// "alarm.setBypassMode": puts local and extended zones into bypass, back to normal, or isolates
// them, with the user's password as a digest.
#pragma once

#include "alarm/ReqAlarmPassword.h"

class CReqAlarmSetBypassMode : public CReqAlarmPasswordBase {
public:
    CReqAlarmSetBypassMode() : CReqAlarmPasswordBase("alarm.setBypassMode") { m_param.dwSize = sizeof m_param; }
    // The record is copied; its channel lists stay the caller's.
    void SetParams(const CReqEnvelope& envelope, const AlarmBypassModeInput& param, const LoginDigestContext& context,
                   const char* userName);
    // Refuses a mode outside 1 to 3 and an unknown authority type.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    AlarmBypassModeInput m_param{};
};

// "channels": {"Local": [...], "Extended": [...]}; a count of 0 writes no list and two write
// no member; a list stops at a null pointer.
void WriteBypassChannels(Json::Value& params, int32_t localCount, const int32_t* local, int32_t extendedCount,
                         const int32_t* extended);
