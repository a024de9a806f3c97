/*
 * Encodes a group record as params.group. The modify request also sends the group's current name
 * as params.name.
 */
#include "userManager/ReqUserManagerGroupChanges.h"

#include "userManager/UserRecordCodecs.h"

int32_t CReqUserManagerAddGroup::EncodeParams(Json::Value& root) {
    root["params"]["group"] = EncodeUserGroupObject(m_group);
    return 1;
}

int32_t CReqUserManagerModifyGroup::EncodeParams(Json::Value& root) {
    root["params"]["name"] = m_name;
    root["params"]["group"] = EncodeUserGroupObject(m_group);
    return 1;
}
