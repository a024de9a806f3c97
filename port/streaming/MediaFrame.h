// One whole media frame: its bytes, its type letter ('I', 'P', 'A', ...) and its times.
#pragma once

#include "streaming/Packet.h"

namespace Tornil::Flumet {

class CMediaFrame : public Memory::CPacket {
public:
    CMediaFrame() = default;
    explicit CMediaFrame(size_t size) : CPacket(size) {}

    int32_t getType() const { return m_type; }
    void setType(int32_t type) { m_type = type; }
    // Seconds since 1970; 0 when the frame carries no wall-clock time.
    double getUtc() const { return m_utc; }
    void setUtc(double utc) { m_utc = utc; }
    // Milliseconds since 1970.
    void setPts(uint64_t pts) { m_pts = pts; }
    uint64_t getPts() const { return m_pts; }
    void setSequence(uint32_t sequence) { m_sequence = sequence; }
    uint32_t getSequence() const { return m_sequence; }

private:
    int32_t m_type = 0;
    double m_utc = 0;
    uint64_t m_pts = 0;
    uint32_t m_sequence = 0;
};

}  // namespace Tornil::Flumet
