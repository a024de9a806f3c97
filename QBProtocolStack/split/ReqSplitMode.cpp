/*
 * Reads "mode" and "group" from the split.getMode answer and writes them for split.setMode. The
 * mode travels as text through the vocab converters.
 */
#include "split/ReqSplitMode.h"

#include "JsonRead.h"
#include "vocab/ProtocolConverters.h"

int32_t CReqSplitGetMode::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& params = JsonMember(root, "params");
    // A "params" that is neither null nor an object returns success and leaves m_mode and m_group
    // unchanged; a null "params" continues and overwrites both.
    if (!params.isNull() && !params.isObject()) return 0;
    m_mode = StringToSplitMode(JsonReadString(JsonMember(params, "mode")).c_str());
    m_group = JsonReadInt32(JsonMember(params, "group"));
    return 0;
}

int32_t CReqSplitSetMode::EncodeParams(Json::Value& root) {
    Json::Value& params = root["params"];
    params["mode"] = SplitModeToString(m_mode);
    params["group"] = Json::Int(m_group);
    return 1;
}
