/*
 * After OwnDecoderRule accepts the answer, stores "params"."count" in m_count.
 */
#include "magicBox/ReqMagicBoxGetCPUCount.h"

#include "JsonRead.h"

int32_t CReqMagicBoxGetCPUCount::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_count = JsonReadInt32(JsonMember(JsonMember(root, "params"), "count"));
    return 0;
}
