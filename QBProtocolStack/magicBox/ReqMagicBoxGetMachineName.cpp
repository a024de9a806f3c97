/*
 * Stores the name text of an accepted answer; a refused one leaves the previous name.
 */
#include "magicBox/ReqMagicBoxGetMachineName.h"

#include "JsonRead.h"

int32_t CReqMagicBoxGetMachineName::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_name = JsonReadString(JsonMember(JsonMember(root, "params"), "name"));
    return 0;
}
