/*
 * Adapts the H.264 depacketizer to a put/get frame interface. Init configures it from the session
 * description, Put feeds it the packets of even channels, and Get copies the finished unit into a
 * media frame typed 'I' or 'P'.
 */
#include "streaming/RtpFrameBuffer.h"

#include <string>

#include "streaming/SdpVideoTrack.h"

namespace Tornil::Flumetsvr {

int32_t CRtpFrameBuffer::Init(const char* description, int32_t, int32_t) {
    SdpVideoTrack track;
    if (description == nullptr || !FindH264Track(description, track)) return -1;
    m_depacketizer.SetPayloadType(track.payloadType);
    // The parameter sets are moved out, since track is not used afterwards.
    m_depacketizer.SetParameterSets(std::move(track.parameterSets));
    return 0;
}

int32_t CRtpFrameBuffer::Put(const Memory::CPacket& packet, int32_t channel) {
    if (channel % 2 != 0) return 0;
    return m_depacketizer.Push(packet.getBuffer(), packet.size());
}

Flumet::CMediaFrame CRtpFrameBuffer::Get() const {
    const auto& unit = m_depacketizer.Unit();
    Flumet::CMediaFrame frame;
    frame.putBuffer(unit.data(), unit.size());
    frame.setType(m_depacketizer.UnitIsKey() ? 'I' : 'P');
    return frame;
}

void CRtpFrameBuffer::Clear() { m_depacketizer.Reset(); }

}  // namespace Tornil::Flumetsvr
