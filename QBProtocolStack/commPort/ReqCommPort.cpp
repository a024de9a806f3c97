/*
 * Encodes and decodes the commPort requests whose answers carry data: the device count query sends
 * an optional type and reads "params"."count", and the port query reads "params"."ports".
 */
#include "commPort/ReqCommPort.h"

#include "JsonRead.h"

void CReqCommPortGetDeviceCount::SetParams(const CReqEnvelope& envelope, int32_t deviceType) {
    SetEnvelope(envelope);
    m_type = deviceType;
}

int32_t CReqCommPortGetDeviceCount::EncodeParams(Json::Value& root) {
    // Any type other than kCommPortAlarmKeyboard leaves the root null, so Encode sends the
    // envelope alone.
    if (m_type == kCommPortAlarmKeyboard) root["params"]["type"] = "AlarmKeyboard";
    return 1;
}

int32_t CReqCommPortGetDeviceCount::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& count = JsonMember(JsonMember(root, "params"), "count");
    // A null count leaves m_count as it was and still succeeds, while a null "ports" below fails.
    if (!count.isNull()) m_count.nCount = JsonReadInt32(count);
    return 0;
}

int32_t CReqCommPortGetNumberOfPorts::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& ports = JsonMember(JsonMember(root, "params"), "ports");
    if (ports.isNull()) return kReqOwnDecoderFailure;
    m_ports = JsonReadInt32(ports);
    return 0;
}
