/*
 * Decodes the device's type word into a class number through StringToDeviceClass, and builds the
 * whole request packet through EncodeReqPacket.
 */
#include "magicBox/ReqMagicBoxGetDeviceClass.h"

#include "JsonRead.h"
#include "vocab/ProtocolConverters.h"
#include "core/ReqPacket.h"

int32_t CReqMagicBoxGetDeviceClass::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& type = JsonMember(JsonMember(root, "params"), "type");
    // A missing or null type leaves the class from before, 0 on a new request.
    if (!type.isNull()) m_deviceClass = static_cast<uint32_t>(StringToDeviceClass(JsonReadString(type).c_str()));
    return 0;
}

std::unique_ptr<char[]> CReqMagicBoxGetDeviceClass::EncodePacket(uint32_t& length) {
    return EncodeReqPacket(*this, length);
}
