/*
 * Encodes the two arm-mode requests. Both write the password digest first and return 0 when it
 * cannot be made. The extended form also sends the profile and judges success from the detail
 * lists.
 */
#include "alarm/ReqAlarmSetArmMode.h"

#include "alarm/AlarmWords.h"

void CReqAlarmSetArmMode::SetParams(const CReqEnvelope& envelope, const AlarmArmModeInput& param,
                                    const LoginDigestContext& context, const char* userName) {
    SetEnvelope(envelope);
    m_param = param;
    SetCredentials(context, userName);
}

int32_t CReqAlarmSetArmMode::EncodeParams(Json::Value& root) {
    if (!WritePassword(root, m_param.szPassword)) return 0;
    // Mode 0 sends "Disarming", 1 sends "Arming" and 2 sends "ForceArming".
    root["params"]["mode"] = EnumIndexToString(m_param.nMode, kArmModeWords, false);
    return 1;
}

void CReqAlarmSetArmModeEx::SetParams(const CReqEnvelope& envelope, const AlarmArmModeExInput& param,
                                      const LoginDigestContext& context, const char* userName) {
    SetEnvelope(envelope);
    m_param = param;
    SetCredentials(context, userName);
}

int32_t CReqAlarmSetArmModeEx::EncodeParams(Json::Value& root) {
    if (!WritePassword(root, m_param.szPassword)) return 0;
    root["params"]["mode"] = EnumIndexToString(m_param.nMode, kArmModeWords, false);
    // Profile 2 sends "AtHome" and profile 4 sends "RightNow".
    root["params"]["profile"] = EnumIndexToString(m_param.nProfile, kArmProfileWords, false);
    return 1;
}

int32_t CReqAlarmSetArmModeEx::DecodeResult(const Json::Value& root) {
    // The detail is decoded before the result check. Any named source or link therefore fails the
    // call even when "result" is true, and the lists stay readable through GetResult.
    DecodeAlarmArmDetail(root, m_detail);
    if (m_detail.nSourceCount != 0 || m_detail.nLinkCount != 0) return kReqOwnDecoderFailure;
    return OwnDecoderRule(root);
}
