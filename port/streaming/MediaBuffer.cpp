/*
 * Keeps a list of level-2 buffers with no null or duplicate entries and hands each delivered
 * packet to all of them under one mutex.
 */
#include "streaming/MediaBuffer.h"

#include <algorithm>

namespace Tornil::Wirelace {

void CMediaBuffer::AddLevel2Buffer(CLevel2Buffer_IF* buffer) {
    if (buffer == nullptr) return;
    std::lock_guard lock(m_mutex);
    if (std::find(m_buffers.begin(), m_buffers.end(), buffer) == m_buffers.end()) m_buffers.push_back(buffer);
}

void CMediaBuffer::DelLevel2Buffer(CLevel2Buffer_IF* buffer) {
    std::lock_guard lock(m_mutex);
    m_buffers.erase(std::remove(m_buffers.begin(), m_buffers.end(), buffer), m_buffers.end());
}

void CMediaBuffer::Deliver(const Memory::CPacket& packet, int32_t channel) {
    std::lock_guard lock(m_mutex);
    // The mutex stays held during PutPacket, which is why DelLevel2Buffer waits out a delivery in
    // progress. A PutPacket that adds or removes buffers here would deadlock.
    for (auto* b : m_buffers) b->PutPacket(packet, channel, 0, 0);
}

}  // namespace Tornil::Wirelace
