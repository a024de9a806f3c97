/*
 * Appends bytes to the packet's vector by growing it and copying them in at the old end; null or
 * zero-length input changes nothing.
 */
#include "streaming/Packet.h"

#include <cstring>

namespace Tornil::Memory {

void CPacket::putBuffer(const void* data, size_t length) {
    if (length == 0 || data == nullptr) return;
    const size_t at = m_bytes.size();
    m_bytes.resize(at + length);
    std::memcpy(m_bytes.data() + at, data, length);
}

}  // namespace Tornil::Memory
