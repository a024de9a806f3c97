/*
 * Reads the device clock from the answer's time text into a DeviceTime that starts as
 * EmptyDeviceTime(). A text that StringToTime rejects makes the answer invalid.
 */
#include "global/ReqGlobalGetCurrentTime.h"

#include "JsonRead.h"
#include "vocab/ProtocolConverters.h"

int32_t CReqGlobalGetCurrentTime::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const std::string text = JsonReadString(JsonMember(JsonMember(root, "params"), "time"));
    return StringToTime(text.c_str(), &m_block.time) ? 0 : kReqInvalidAnswer;
}
