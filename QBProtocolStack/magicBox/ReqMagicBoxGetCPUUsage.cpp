#include "magicBox/ReqMagicBoxGetCPUUsage.h"

#include "JsonRead.h"

int32_t CReqMagicBoxGetCPUUsage::EncodeParams(Json::Value& root) {
    root["params"]["index"] = Json::Int(m_index);
    return 1;
}

int32_t CReqMagicBoxGetCPUUsage::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_usage = JsonReadInt32(JsonMember(JsonMember(root, "params"), "usage"));
    return 0;
}
