/*
 * Reads the "caps" answer of split.getCaps into SplitCaps: the display source count and the mode
 * names, each converted by StringToSplitMode.
 */
#include "split/ReqSplitGetCaps.h"

#include <algorithm>

#include "JsonRead.h"
#include "vocab/ProtocolConverters.h"

int32_t CReqSplitGetCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& caps = JsonMember(JsonMember(root, "params"), "caps");
    m_caps.displaySources = JsonReadInt32(JsonMember(caps, "DisplaySources"));
    const Json::Value& modes = JsonMember(caps, "Modes");
    // Without a "Modes" array, displaySources is already updated but modeCount and modes keep
    // their previous values.
    if (!modes.isArray()) return 0;
    // Modes beyond QB_MATRIX_MAX_SPLIT_MODES are dropped, and modeCount reports only those kept.
    const uint32_t count = std::min<uint32_t>(modes.size(), QB_MATRIX_MAX_SPLIT_MODES);
    m_caps.modeCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) m_caps.modes[i] = StringToSplitMode(JsonReadString(modes[i]).c_str());
    return 0;
}
