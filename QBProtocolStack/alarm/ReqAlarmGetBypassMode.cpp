/*
 * Asks "alarm.getBypassMode" for the zones listed in a copied query record and writes each zone's
 * mode into the caller's mode arrays. The channel lists are built by WriteBypassChannels, the same
 * helper that setBypassMode uses.
 */
#include "alarm/ReqAlarmGetBypassMode.h"

#include "JsonRead.h"
#include "alarm/AlarmWords.h"
#include "alarm/ReqAlarmSetBypassMode.h"
#include "core/ReqWordTable.h"

void CReqAlarmGetBypassMode::SetParams(const CReqEnvelope& envelope, const AlarmBypassModeQuery& query) {
    SetEnvelope(envelope);
    m_query = query;
}

int32_t CReqAlarmGetBypassMode::EncodeParams(Json::Value& root) {
    Json::Value params;
    WriteBypassChannels(params, m_query.nLocalCount, m_query.pLocalChannels, m_query.nExtendedCount,
                        m_query.pExtendedChannels);
    // Writing into a temporary first keeps "params" absent when both lists are empty, because
    // indexing root would create it.
    if (!params.isNull()) root["params"] = params;
    return 1;
}

namespace {

void ReadModes(const Json::Value& list, int32_t count, const int32_t* channels, int32_t* modes) {
    if (!list.isArray() || !channels || !modes) return;
    // Answer element i is stored as the mode of requested channel i, and the loop runs to the
    // caller's count, not the answer's size.
    for (int32_t i = 0; i < count; ++i) {
        const std::string word = JsonReadString(JsonElement(list, static_cast<uint32_t>(i)));
        // Words match ignoring case, so "bypass" gives 1 and "ISOLATED" gives 3.
        modes[i] = StringToEnumIndexNoCase(word.c_str(), kBypassModeWords);
    }
}

}  // namespace

int32_t CReqAlarmGetBypassMode::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& modes = JsonMember(JsonMember(root, "params"), "modes");
    // Without "modes" the caller's arrays stay untouched and the decode still returns 0.
    if (modes.isNull()) return 0;
    ReadModes(JsonMember(modes, "Local"), m_query.nLocalCount, m_query.pLocalChannels, m_query.pLocalModes);
    ReadModes(JsonMember(modes, "Extended"), m_query.nExtendedCount, m_query.pExtendedChannels,
              m_query.pExtendedModes);
    return 0;
}
