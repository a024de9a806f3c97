/*
 * Keeps the device type text of an accepted answer; EncodePacket builds the whole packet through
 * EncodeReqPacket for callers that send it themselves.
 */
#include "magicBox/ReqMagicBoxGetDeviceType.h"

#include "JsonRead.h"
#include "core/ReqPacket.h"

int32_t CReqMagicBoxGetDeviceType::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_deviceType = JsonReadString(JsonMember(JsonMember(root, "params"), "type"));
    return 0;
}

std::unique_ptr<char[]> CReqMagicBoxGetDeviceType::EncodePacket(uint32_t& length) {
    return EncodeReqPacket(*this, length);
}
