// Turns the RTP packets of a session's video track into whole frames.
#pragma once

#include <cstdint>

#include "streaming/H264Depacketizer.h"
#include "streaming/MediaFrame.h"

namespace Tornil::Flumetsvr {

class CRtpFrameBuffer {
public:
    // description: the session description; the H.264 track's payload type and parameter sets
    // are taken from it. Negative when it has no such track.
    int32_t Init(const char* description, int32_t, int32_t);
    // 1: a frame is complete (Get it); 0: more packets needed; -1: a broken frame (Clear).
    // Odd channels carry control packets and are ignored.
    int32_t Put(const Memory::CPacket& packet, int32_t channel);
    // The complete frame, type 'I' for a key unit and 'P' otherwise.
    Flumet::CMediaFrame Get() const;
    void Clear();

private:
    H264Depacketizer m_depacketizer;
};

}  // namespace Tornil::Flumetsvr
