/*
 * Encodes "alarm.setDefenceMode" from a copied record: the password digest, the channel, and the
 * mode word only when the mode is 1 or 2.
 */
#include "alarm/ReqAlarmSetDefenceMode.h"

#include <cstring>

#include "alarm/AlarmWords.h"

void CReqAlarmSetDefenceMode::SetParams(const CReqEnvelope& envelope, const DefenceModeInput& param,
                                        const LoginDigestContext& context, const char* userName) {
    SetEnvelope(envelope);
    m_param = param;
    // Setting the last byte to a terminator keeps the digest from reading past the copied password
    // array.
    m_param.szPassword[sizeof m_param.szPassword - 1] = '\0';
    SetCredentials(context, userName);
}

int32_t CReqAlarmSetDefenceMode::EncodeParams(Json::Value& root) {
    if (!WritePassword(root, m_param.szPassword)) return 0;
    root["params"]["channel"] = Json::Int(m_param.nChannel);
    // Mode 1 sends "Arming" and mode 2 sends "Disarming".
    if (m_param.nMode == 1 || m_param.nMode == 2) root["params"]["mode"] = kDefenceArmModeWords[m_param.nMode];
    return 1;
}
