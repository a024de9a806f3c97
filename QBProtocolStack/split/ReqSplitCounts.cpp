/*
 * Encodes the split mode as text for the group count. Both count requests read "params"."count"
 * through the shared ReadCount.
 */
#include "split/ReqSplitCounts.h"

#include "JsonRead.h"
#include "vocab/ProtocolConverters.h"

namespace {

int32_t ReadCount(const Json::Value& root, int32_t& count) {
    // On a refused answer the request's count keeps its previous value.
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    count = JsonReadInt32(JsonMember(JsonMember(root, "params"), "count"));
    return 0;
}

}  // namespace

int32_t CReqSplitGetGroupCount::EncodeParams(Json::Value& root) {
    root["params"]["mode"] = SplitModeToString(m_mode);
    return 1;
}

int32_t CReqSplitGetGroupCount::DecodeResult(const Json::Value& root) { return ReadCount(root, m_count); }

int32_t CReqSplitGetWindowCount::DecodeResult(const Json::Value& root) { return ReadCount(root, m_count); }
