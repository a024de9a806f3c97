/*
 * Sends "accessControlManager.getCaps" and reads "params"."caps"."AccessControlChannels" into a
 * caps record whose size field the constructor sets.
 */
#include "accessControlManager/ReqAccessControlManagerGetCaps.h"

#include "JsonRead.h"

CReqAccessControlManagerGetCaps::CReqAccessControlManagerGetCaps() : CReqBase("accessControlManager.getCaps") {
    m_caps.dwSize = sizeof(m_caps);
}

int32_t CReqAccessControlManagerGetCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& channels =
        JsonMember(JsonMember(JsonMember(root, "params"), "caps"), "AccessControlChannels");
    // Only a present value overwrites the count, so a missing one keeps the value-initialised 0.
    if (!channels.isNull()) m_caps.accessControlChannels = JsonReadInt32(channels);
    return 0;
}
