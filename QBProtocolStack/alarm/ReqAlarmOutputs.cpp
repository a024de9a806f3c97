/*
 * Encodes the alarm output requests. The two bell requests share one base that sends only the
 * channel, while setAlarmOut copies its record and sends the channel plus an on/off action.
 */
#include "alarm/ReqAlarmOutputs.h"

void CReqAlarmBellBase::SetParams(const CReqEnvelope& envelope, int32_t channel) {
    SetEnvelope(envelope);
    m_channel = channel;
}

int32_t CReqAlarmBellBase::EncodeParams(Json::Value& root) {
    root["params"]["channel"] = Json::Int(m_channel);
    return 1;
}

void CReqAlarmSetAlarmOut::SetParams(const CReqEnvelope& envelope, const AlarmOutParam& param) {
    SetEnvelope(envelope);
    m_param = param;
}

int32_t CReqAlarmSetAlarmOut::EncodeParams(Json::Value& root) {
    root["params"]["channel"] = Json::Int(m_param.nChannel);
    root["params"]["action"] = m_param.nAction == 1 ? "on" : "off";
    return 1;
}
