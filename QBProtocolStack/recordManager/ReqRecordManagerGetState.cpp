/*
 * Sends a channel number and reads back whether that channel is recording now. DecodeResult maps
 * any own-rule failure to kReqOwnDecoderFailure and turns the boolean "state" into 1 or 0.
 */
#include "recordManager/ReqRecordManagerGetState.h"

#include "JsonRead.h"

void CReqRecordManagerGetState::SetParams(const CReqEnvelope& envelope, int32_t channel) {
    SetEnvelope(envelope);
    m_channel = channel;
}

int32_t CReqRecordManagerGetState::EncodeParams(Json::Value& root) {
    root["params"]["channel"] = Json::Value(Json::Int(m_channel));
    return 1;
}

int32_t CReqRecordManagerGetState::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_state = JsonReadBool(JsonMember(JsonMember(root, "params"), "state")) ? 1 : 0;
    return 0;
}
