/*
 * Reads the slot count from "params".<m_key> once the own-decoder check passes, and builds the
 * request packet with the shared EncodeReqPacket.
 */
#include "alarm/ReqAlarmSlots.h"

#include "JsonRead.h"
#include "core/ReqPacket.h"

int32_t CReqAlarmSlotsBase::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_count = JsonReadInt32(JsonMember(JsonMember(root, "params"), m_key));
    return 0;
}

std::unique_ptr<char[]> CReqAlarmSlotsBase::EncodePacket(uint32_t& length) {
    return EncodeReqPacket(*this, length);
}
