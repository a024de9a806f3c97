/*
 * Fills AnalogAlarmCaps from "params"."caps": LocalAnalogs and MaxDelay only when present, and up
 * to eight defence-area types mapped through kDefenceAreaTypeWords.
 */
#include "analogAlarm/ReqAnalogAlarm.h"

#include "JsonRead.h"
#include "JsonString.h"
#include "alarm/AlarmWords.h"
#include "core/ReqWordTable.h"

int32_t CReqAnalogAlarmGetCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& caps = JsonMember(JsonMember(root, "params"), "caps");
    const Json::Value& analogs = JsonMember(caps, "LocalAnalogs");
    if (!analogs.isNull()) m_caps.nLocalAnalogs = JsonReadUInt32(analogs);

    const Json::Value& types = JsonMember(caps, "DefenceAreaTypes");
    const uint32_t listed = types.isArray() ? types.size() : 0;
    // E.g. a list of 10 types fills slots 0 to 7 at most.
    const uint32_t n = listed < 8 ? listed : 8;
    for (uint32_t i = 0; i < n; ++i) {
        char word[32];
        GetJsonString(JsonElement(types, i), word, sizeof word, true);
        // The slot follows the list position, not the count, so ["", "X"] fills slot 1 and counts
        // 1.
        if (word[0] == '\0') continue;
        m_caps.nDefenceAreaTypes[i] = StringToEnumIndex(word, kDefenceAreaTypeWords);
        ++m_caps.nDefenceAreaTypeCount;
    }

    const Json::Value& delay = JsonMember(caps, "MaxDelay");
    if (!delay.isNull()) m_caps.nMaxDelay = JsonReadInt32(delay);
    return 0;
}
