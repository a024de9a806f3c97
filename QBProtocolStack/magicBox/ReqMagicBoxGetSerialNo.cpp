/*
 * Stores the serial number text of an accepted answer; a refused one leaves the previous text.
 */
#include "magicBox/ReqMagicBoxGetSerialNo.h"

#include "JsonRead.h"

int32_t CReqMagicBoxGetSerialNo::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_serialNo = JsonReadString(JsonMember(JsonMember(root, "params"), "sn"));
    return 0;
}
