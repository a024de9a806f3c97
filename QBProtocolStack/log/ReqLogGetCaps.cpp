/*
 * Reads the log search limits and filter flags from "params"."caps" into m_caps, each member
 * through one of two lambdas: numbers as int32 and flags as 1 or 0.
 */
#include "log/ReqLogGetCaps.h"

#include "JsonRead.h"

int32_t CReqLogGetCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& caps = JsonMember(JsonMember(root, "params"), "caps");
    // A null member returns without writing, so its field keeps its value; on a second decode that
    // is the previous answer's value, not 0.
    const auto number = [&](const char* key, int32_t& target) {
        const Json::Value& value = JsonMember(caps, key);
        if (!value.isNull()) target = JsonReadInt32(value);
    };
    const auto flag = [&](const char* key, int32_t& target) {
        const Json::Value& value = JsonMember(caps, key);
        if (!value.isNull()) target = JsonReadBool(value) ? 1 : 0;
    };
    number("MaxSize", m_caps.nMaxSize);
    number("MaxPageSize", m_caps.nMaxPageSize);
    flag("SupportStartNo", m_caps.bSupportStartNo);
    flag("SupportTypeFilter", m_caps.bSupportTypeFilter);
    flag("SupportTimeFilter", m_caps.bSupportTimeFilter);
    return 0;
}
