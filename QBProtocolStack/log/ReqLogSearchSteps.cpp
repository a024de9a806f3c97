/*
 * Writes the search token into "params"."token" for each token-only step and reads the match count
 * from the getCount answer.
 */
#include "log/ReqLogSearchSteps.h"

#include "JsonRead.h"

void CReqLogTokenRequest::SetParams(const CReqEnvelope& envelope, uint32_t token) {
    SetEnvelope(envelope);
    m_token = token;
}

int32_t CReqLogTokenRequest::EncodeParams(Json::Value& root) {
    root["params"]["token"] = Json::UInt(m_token);
    return 1;
}

int32_t CReqLogGetCount::DecodeResult(const Json::Value& root) {
    // A refused answer returns before m_count is written, so Count() keeps its earlier value.
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_count = JsonReadInt32(JsonMember(JsonMember(root, "params"), "count"));
    return 0;
}
