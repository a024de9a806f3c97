/*
 * Sends a configuration name and collects the answer's "names" array into m_names.
 */
#include "configManager/ReqConfigManagerGetMemberNames.h"

#include "JsonRead.h"

void CReqConfigManagerGetMemberNames::SetParams(const CReqEnvelope& envelope, const char* name) {
    SetEnvelope(envelope);
    m_name = name;
}

int32_t CReqConfigManagerGetMemberNames::EncodeParams(Json::Value& root) {
    // The null check is made at encode time, because SetParams only keeps the pointer.
    root["params"]["name"] = m_name ? m_name : "";
    return 1;
}

int32_t CReqConfigManagerGetMemberNames::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_names.clear();
    const Json::Value& names = JsonMember(JsonMember(root, "params"), "names");
    // A missing or non-array "names" succeeds with the list left empty, since it was cleared
    // above.
    if (!names.isArray()) return 0;
    for (uint32_t i = 0; i < names.size(); ++i) m_names.push_back(JsonReadString(JsonElement(names, i)));
    return 0;
}
