/*
 * Holds a connection's received bytes between a read and a write position inside a fixed capacity,
 * and hands whole packets to CopyPacket through the packet cutter. Reserve allocates storage only
 * as it is needed, at least doubling from 4096 bytes up to the capacity, and ReleaseIfEmpty drops
 * it while nothing is unread. Because Reserve keeps every unread byte at its offset, each accept
 * or refuse depends on the capacity alone. SetCapacity must succeed before Append can take any
 * byte.
 */
#include "Net/TcpReassemblyBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr uint32_t kFirstAllocation = 4096;
}

bool CTcpReassemblyBuffer::SetCapacity(uint32_t capacity) {
    if (capacity == 0 || m_capacity != 0) return false;
    m_capacity = capacity;
    return true;
}

// Makes the storage reach `end` bytes, keeping the unread bytes at their offsets so that the
// positions (and with them every later decision) are those of a buffer allocated in full.
bool CTcpReassemblyBuffer::Reserve(uint32_t end) {
    if (end <= m_allocated) return true;
    // Example: with 4096 allocated and end 5000 this is max(5000, 8192, 4096) = 8192. The first
    // growth from 0 takes at least 4096, and the cap below keeps the size within the capacity.
    uint64_t size = std::max<uint64_t>({end, uint64_t{m_allocated} * 2, kFirstAllocation});
    size = std::min<uint64_t>(size, m_capacity);
    std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[size]);
    if (!grown) return false;
    // Only the unread range is copied, at the same offset; bytes before m_read are already
    // consumed.
    if (m_write > m_read) std::memcpy(grown.get() + m_read, m_data.get() + m_read, m_write - m_read);
    m_data = std::move(grown);
    m_allocated = static_cast<uint32_t>(size);
    return true;
}

int32_t CTcpReassemblyBuffer::Append(const uint8_t* data, int32_t length) {
    if (length <= 0 || !data) return 1;
    const uint64_t n = static_cast<uint32_t>(length);
    if (m_write + n <= m_capacity) {
        if (!Reserve(static_cast<uint32_t>(m_write + n))) return -2;
        std::memcpy(m_data.get() + m_write, data, n);
        m_write += static_cast<uint32_t>(n);
        return 1;
    }
    const uint64_t unread = m_write - m_read;
    // The test is strict. With capacity 100 and 30 bytes unread, 69 new bytes are taken after
    // compaction, but 70 are refused with -1.
    if (unread + n < m_capacity) {
        // Compaction runs before Reserve, so Reserve sees m_read 0 and copies just the moved
        // bytes.
        if (unread) std::memmove(m_data.get(), m_data.get() + m_read, unread);
        m_read = 0;
        m_write = static_cast<uint32_t>(unread);
        if (!Reserve(static_cast<uint32_t>(unread + n))) return -2;
        std::memcpy(m_data.get() + m_write, data, n);
        m_write += static_cast<uint32_t>(n);
        return 1;
    }
    return -1;
}

uint32_t CTcpReassemblyBuffer::CopyPacket(uint8_t* destination, uint32_t capacity, TnipCut* cutOut) {
    TnipCut cut;
    if (m_write > m_read) cut = m_cutter.Cut(m_data.get() + m_read, m_write - m_read);
    if (cutOut) *cutOut = cut;
    m_read += cut.skip;
    if (m_read == m_write) m_read = m_write = 0;
    // Skipped bytes stay dropped even when no packet is returned. A packet longer than `capacity`
    // stays unread.
    if (cut.length == 0 || cut.length > capacity) return 0;
    std::memcpy(destination, m_data.get() + m_read, cut.length);
    m_read += cut.length;
    if (m_read == m_write) m_read = m_write = 0;
    return cut.length;
}

void CTcpReassemblyBuffer::Clear() {
    m_read = m_write = 0;
    m_cutter.Reset();
}

void CTcpReassemblyBuffer::ReleaseIfEmpty() {
    if (m_read != m_write || !m_data) return;
    m_read = m_write = 0;
    m_data.reset();
    m_allocated = 0;
}

bool CTcpReassemblyBuffer::PlaceForTest(uint32_t read, uint32_t write) {
    if (read > write || write > m_capacity || !Reserve(write)) return false;
    m_read = read;
    m_write = write;
    return true;
}
