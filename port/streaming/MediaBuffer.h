// Hands every RTP packet a session receives to the level-2 buffers hung into it.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "streaming/Packet.h"

namespace Tornil::Wirelace {

class CLevel2Buffer_IF {
public:
    virtual ~CLevel2Buffer_IF() = default;
    // One RTP packet and the channel it came on (0 video RTP, 1 its control packets); 0.
    virtual int32_t PutPacket(const Memory::CPacket& packet, int32_t channel, int32_t, int32_t) = 0;
};

class CMediaBuffer {
public:
    void AddLevel2Buffer(CLevel2Buffer_IF* buffer);
    // Returns once no packet is being handed to that buffer.
    void DelLevel2Buffer(CLevel2Buffer_IF* buffer);
    void Deliver(const Memory::CPacket& packet, int32_t channel);

private:
    std::mutex m_mutex;
    std::vector<CLevel2Buffer_IF*> m_buffers;
};

}  // namespace Tornil::Wirelace
