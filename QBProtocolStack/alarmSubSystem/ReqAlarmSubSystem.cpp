/*
 * Encodes the sub-system's channel and its active flag into "params", and decodes the active
 * status after the base answer check.
 */
#include "alarmSubSystem/ReqAlarmSubSystem.h"

#include "JsonRead.h"

void CReqAlarmSubSystemFactoryInstance::SetParams(const CReqEnvelope& envelope, int32_t channel) {
    SetEnvelope(envelope);
    m_channel = channel;
}

int32_t CReqAlarmSubSystemFactoryInstance::EncodeParams(Json::Value& root) {
    root["params"]["channel"] = Json::Int(m_channel);
    return 1;
}

void CReqAlarmSubSystemSetActive::SetParams(const CReqEnvelope& envelope, int32_t active) {
    SetEnvelope(envelope);
    m_active = active;
}

int32_t CReqAlarmSubSystemSetActive::EncodeParams(Json::Value& root) {
    // Any non-zero value goes as JSON true.
    root["params"]["active"] = m_active != 0;
    return 1;
}

int32_t CReqAlarmSubSystemGetActiveStatus::DecodeResult(const Json::Value& root) {
    if (BaseAnswerRule(root) != 0) return kReqInvalidAnswer;
    const Json::Value& active = JsonMember(JsonMember(root, "params"), "active");
    // A missing member is refused rather than read as false, and m_active keeps its earlier value.
    if (active.isNull()) return kReqInvalidAnswer;
    m_active = JsonReadBool(active) ? 1 : 0;
    return 0;
}
