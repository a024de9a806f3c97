/*
 * Sends "alarm.getActivateDefenceArea" and fills the caller's buffers named in a copied query
 * record. DecodeResult runs the same reader twice: once for the plain areas and once for the
 * extended areas, each with its own capacity, count and buffer.
 */
#include "alarm/ReqAlarmGetActivateDefenceArea.h"

#include <ctime>

#include "JsonRead.h"

void CReqAlarmGetActivateDefenceArea::SetParams(const CReqEnvelope& envelope, const ActivatedDefenceAreaQuery& query) {
    SetEnvelope(envelope);
    m_query = query;
}

namespace {

void ReadAreas(const Json::Value& list, int32_t capacity, int32_t& count, ActivatedDefenceAreaEntry* areas) {
    if (!list.isArray()) return;
    // The count is set to the full list size before any buffer check, so it may exceed the number
    // of entries written or be set with no buffer at all.
    count = static_cast<int32_t>(list.size());
    if (!areas) return;
    // The number written is the smaller of capacity and list size, and a negative capacity writes
    // none. A capacity of 5 with 8 listed areas fills 5 entries and reports 8.
    const uint32_t n = capacity < 0 ? 0 : (static_cast<uint32_t>(capacity) < list.size() ? static_cast<uint32_t>(capacity) : list.size());
    for (uint32_t j = 0; j < n; ++j) {
        const Json::Value& element = JsonElement(list, j);
        ActivatedDefenceAreaEntry& entry = areas[j];
        entry.nChannel = JsonReadInt32(JsonMember(element, "Channel"));
        const int64_t seconds = JsonReadInt64(JsonMember(element, "ActivationTime"));
        // A negative time, or one gmtime_r cannot split, skips only the date and keeps the channel
        // already stored.
        if (seconds < 0) continue;
        const time_t when = static_cast<time_t>(seconds);
        struct tm parts {};
        if (!gmtime_r(&when, &parts)) continue;
        // tm counts years from 1900 and months from 0, hence the added 1900 and 1. gmtime_r gives
        // the parts in UTC.
        entry.stuActivationTime = QB_SdkTime{sizeof(QB_SdkTime), parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                                             parts.tm_hour, parts.tm_min, parts.tm_sec, 0};
    }
}

}  // namespace

int32_t CReqAlarmGetActivateDefenceArea::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& params = JsonMember(root, "params");
    ReadAreas(JsonMember(params, "defenceAreas"), m_query.nCapacity, m_query.nCount, m_query.pAreas);
    ReadAreas(JsonMember(params, "exDefenceAreas"), m_query.nExCapacity, m_query.nExCount, m_query.pExAreas);
    return 0;
}
