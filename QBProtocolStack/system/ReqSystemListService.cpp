/*
 * Collects the names in the params member chosen at construction for listService or listMethod.
 */
#include "system/ReqSystemListService.h"

#include "JsonRead.h"

int32_t CReqSystemNameList::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& list = JsonMember(JsonMember(root, "params"), m_member);
    if (!list.isArray()) return 0;
    // Names are appended to those already held; the list is not cleared here.
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) m_names.push_back(JsonReadString(JsonElement(list, i)));
    return 0;
}
