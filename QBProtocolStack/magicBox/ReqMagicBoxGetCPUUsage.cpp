/*
 * Sends the processor index as "params"."index" and reads "params"."usage" of an accepted answer
 * into m_usage; a refused answer leaves the earlier usage.
 */
#include "magicBox/ReqMagicBoxGetCPUUsage.h"

#include "JsonRead.h"

void CReqMagicBoxGetCPUUsage::SetParams(const CReqEnvelope& envelope, int32_t index) {
    SetEnvelope(envelope);
    m_index = index;
}

int32_t CReqMagicBoxGetCPUUsage::EncodeParams(Json::Value& root) {
    root["params"]["index"] = Json::Value(Json::Int(m_index));
    return 1;
}

int32_t CReqMagicBoxGetCPUUsage::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_usage = JsonReadInt32(JsonMember(JsonMember(root, "params"), "usage"));
    return 0;
}
