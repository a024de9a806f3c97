/*
 * Decodes a presets, tours or patterns answer into {index, name} entries, reading the list from
 * the "params" member that the subclass named.
 */
#include "ptz/ReqPtzGetList.h"

#include "JsonRead.h"
#include "JsonString.h"

int32_t CReqPtzGetListBase::DecodeResult(const Json::Value& root) {
    m_answer = JsonReadBool(JsonMember(root, "result"));
    if (!m_answer) return kReqInvalidAnswer;
    const Json::Value& list = JsonMember(JsonMember(root, "params"), m_member);
    // Cleared only after "result" is true, so a refused answer keeps the earlier list.
    m_entries.clear();
    if (!list.isArray()) return list.isNull() || !m_refuseOtherTypes ? 0 : kReqInvalidAnswer;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& element = list[i];
        char name[64];
        GetJsonString(JsonMember(element, "Name"), name, sizeof name, true);
        m_entries.push_back({JsonReadInt32(JsonMember(element, "Index")), name});
    }
    return 0;
}
