/*
 * Stores the version text of an accepted answer; a refused one leaves the previous text.
 */
#include "magicBox/ReqMagicBoxGetHardwareVersion.h"

#include "JsonRead.h"

int32_t CReqMagicBoxGetHardwareVersion::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_version = JsonReadString(JsonMember(JsonMember(root, "params"), "version"));
    return 0;
}
