/*
 * Decodes three capability answers that share the "params"."caps" object: the host's caps, one
 * extension box's caps asked for by channel, and the extended alarm caps. Lists are cut to fixed
 * slot counts by Limited. Scalar members change only when present. Word lists become table
 * positions through the alarm word tables.
 */
#include "alarm/ReqAlarmGetAlarmCaps.h"

#include "JsonRead.h"
#include "alarm/AlarmWords.h"
#include "core/ReqWordTable.h"

namespace {

const Json::Value& Caps(const Json::Value& root) { return JsonMember(JsonMember(root, "params"), "caps"); }

void ReadIfPresent(const Json::Value& caps, const char* key, int32_t& target) {
    const Json::Value& value = JsonMember(caps, key);
    if (!value.isNull()) target = JsonReadInt32(value);
}

// A non-array gives 0; otherwise the result is the smaller of size and limit, so 10 entries with
// limit 8 give 8.
uint32_t Limited(const Json::Value& list, uint32_t limit) {
    if (!list.isArray()) return 0;
    return list.size() < limit ? list.size() : limit;
}

}  // namespace

int32_t CReqAlarmGetAlarmCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& caps = Caps(root);
    const Json::Value& types = JsonMember(caps, "DefenceAreaTypes");
    // Slot i follows list position i, and a word that maps to 0 is skipped without being stored.
    // With ["Delay", X, "Fullday"] where X maps to 0, the slots become 2, untouched, 3 and the
    // count is 2.
    const uint32_t n = Limited(types, 8);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t type = StringToEnumIndex(JsonReadString(JsonElement(types, i)).c_str(), kDefenceAreaTypeWords);
        if (type == 0) continue;
        m_caps.nDefenceAreaTypes[i] = type;
        ++m_caps.nDefenceAreaTypeCount;
    }
    ReadIfPresent(caps, "MaxDelay", m_caps.nMaxDelay);
    ReadIfPresent(caps, "MaxBackupAlarmServer", m_caps.nMaxBackupAlarmServer);
    return 0;
}

void CReqAlarmGetExAlarmBoxCaps::SetParams(const CReqEnvelope& envelope, int32_t channel) {
    SetEnvelope(envelope);
    m_channel = channel;
}

int32_t CReqAlarmGetExAlarmBoxCaps::EncodeParams(Json::Value& root) {
    // The channel goes out as given, so it is -1 if SetParams was never called.
    root["params"]["channel"] = Json::Int(m_channel);
    return 1;
}

int32_t CReqAlarmGetExAlarmBoxCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& caps = Caps(root);
    ReadIfPresent(caps, "AlarmIn", m_caps.nAlarmIn);
    ReadIfPresent(caps, "AlarmOut", m_caps.nAlarmOut);
    return 0;
}

// The record is value-initialised on the heap. Only its own size field and the first sense-method
// group's size field are set here.
CReqAlarmGetExAlarmCaps::CReqAlarmGetExAlarmCaps() : CReqBase("alarm.getExAlarmCaps"), m_caps(new ExAlarmCaps{}) {
    m_caps->dwSize = sizeof(ExAlarmCaps);
    m_caps->stuSenseMethods[0].dwSize = sizeof(ExAlarmSenseMethods);
}

int32_t CReqAlarmGetExAlarmCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    ExAlarmCaps& caps = *m_caps;
    const Json::Value& answer = Caps(root);
    ReadIfPresent(answer, "AlarmIn", caps.nAlarmIn);
    ReadIfPresent(answer, "AlarmOut", caps.nAlarmOut);
    ReadIfPresent(answer, "MaxDelay", caps.nMaxDelay);

    const Json::Value& types = JsonMember(answer, "DefenceAreaTypes");
    // Unlike the host caps, every examined word is stored, including words that map to 0, and the
    // count is the number examined.
    caps.nDefenceAreaTypeCount = static_cast<int32_t>(Limited(types, 8));
    for (int32_t i = 0; i < caps.nDefenceAreaTypeCount; ++i)
        caps.nDefenceAreaTypes[i] =
            StringToEnumIndex(JsonReadString(JsonElement(types, static_cast<uint32_t>(i))).c_str(), kDefenceAreaTypeWords);

    const Json::Value& groups = JsonMember(answer, "SupportSenseMethod");
    // Up to 256 groups of up to 16 methods each are read, and each method word is matched ignoring
    // letter case.
    caps.nSenseMethodGroupCount = static_cast<int32_t>(Limited(groups, 256));
    for (int32_t i = 0; i < caps.nSenseMethodGroupCount; ++i) {
        const Json::Value& group = JsonElement(groups, static_cast<uint32_t>(i));
        ExAlarmSenseMethods& methods = caps.stuSenseMethods[i];
        methods.nCount = static_cast<int32_t>(Limited(group, 16));
        for (int32_t j = 0; j < methods.nCount; ++j)
            methods.nMethods[j] = StringToEnumIndexNoCase(
                JsonReadString(JsonElement(group, static_cast<uint32_t>(j))).c_str(), kSenseMethodWords);
    }

    const Json::Value& protocols = JsonMember(answer, "ProtocolList");
    caps.nProtocolCount = static_cast<int32_t>(Limited(protocols, 8));
    for (int32_t i = 0; i < caps.nProtocolCount; ++i)
        caps.nProtocolFlags[i] = JsonReadString(JsonElement(protocols, static_cast<uint32_t>(i))) == "TN_AlarmBox" ? 1 : 0;
    return 0;
}
