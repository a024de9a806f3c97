#include "core/ReqNamedGetCaps.h"

void CReqNamedGetCaps::SetParams(const CReqEnvelope& envelope, int32_t channel) {
    SetEnvelope(envelope);
    m_channel = channel;
}

int32_t CReqNamedGetCaps::EncodeParams(Json::Value& root) {
    // Only the alarm box capabilities are asked per channel; the name is matched exactly.
    if (m_method == "alarm.getExAlarmBoxCaps") root["params"]["channel"] = Json::Value(Json::Int(m_channel));
    return 1;
}
