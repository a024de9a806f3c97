/*
 * Sends the search condition as "params"."condition", with its start and end times as text, and
 * keeps the token from the answer for the later search steps.
 */
#include "log/ReqLogStartFind.h"

#include <strings.h>

#include "JsonRead.h"
#include "vocab/ProtocolConverters.h"

void CReqLogStartFind::SetParams(const CReqEnvelope& envelope, const LogQueryCondition& condition) {
    SetEnvelope(envelope);
    m_condition = condition;
    // The last byte is forced to zero so strcasecmp and append below read a terminated text even
    // when the caller filled szTypes to the brim.
    m_condition.szTypes[sizeof m_condition.szTypes - 1] = '\0';
}

int32_t CReqLogStartFind::EncodeParams(Json::Value& root) {
    Json::Value& condition = root["params"]["condition"];
    condition["StartTime"] = TimeToString(reinterpret_cast<const DateTimeRecord*>(&m_condition.stuStartTime));
    condition["EndTime"] = TimeToString(reinterpret_cast<const DateTimeRecord*>(&m_condition.stuEndTime));
    // Translate is sent as true on every search.
    condition["Translate"] = true;
    // A StartNo of 0 or less is left out.
    if (m_condition.nStartNo > 0) condition["StartNo"] = Json::Int(m_condition.nStartNo);
    // "All" means no type filter at all; any other text, the empty one included, is the filter.
    if (strcasecmp(m_condition.szTypes, "All") != 0) condition["Types"].append(m_condition.szTypes);
    return 1;
}

int32_t CReqLogStartFind::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_token = JsonReadUInt32(JsonMember(JsonMember(root, "params"), "token"));
    return 0;
}
