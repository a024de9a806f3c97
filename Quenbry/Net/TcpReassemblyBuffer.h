// The bytes received on one device connection that have not been cut into packets yet.
// Not locked: the connection serialises appending and cutting with its own lock.
#pragma once

#include <cstdint>
#include <memory>

#include "wire/TnipPacketCutter.h"

class CTcpReassemblyBuffer {
public:
    // `limit`: the longest packet accepted (packets this long or longer are refused).
    explicit CTcpReassemblyBuffer(uint32_t limit) : m_cutter(limit) {}

    // Sets the capacity once: false for 0 or when it was already set. Memory is taken only as
    // received bytes need it, so an idle connection holds a few kilobytes, not the capacity;
    // what is accepted or refused depends on the capacity alone.
    bool SetCapacity(uint32_t capacity);
    bool HasCapacity() const { return m_capacity != 0; }
    uint32_t Capacity() const { return m_capacity; }

    // 1 when the bytes were taken (or there were none), -1 when there is no room for them now:
    // appended at the write position while they fit before the end, else moved to the front
    // with the unread bytes when those and the new ones stay below the capacity.
    // -2 when memory cannot be had.
    int32_t Append(const uint8_t* data, int32_t length);

    // Cuts the next whole packet into `destination` (at least the cutter's limit in size):
    // its length, or 0 when none is complete. `cut` (optional) tells what was found and dropped.
    uint32_t CopyPacket(uint8_t* destination, uint32_t capacity, TnipCut* cut = nullptr);

    // Throws away everything unread (connection lost or restored).
    void Clear();
    // Gives the memory back while nothing is buffered (an idle connection); the next bytes
    // take it again. Positions and decisions are unchanged.
    void ReleaseIfEmpty();

    uint32_t Unread() const { return m_write - m_read; }
    uint32_t ReadPosition() const { return m_read; }
    uint32_t WritePosition() const { return m_write; }
    size_t AllocatedBytes() const { return m_allocated; }

    // For tests of the space rules: places the positions as if the bytes had been received.
    bool PlaceForTest(uint32_t read, uint32_t write);

private:
    bool Reserve(uint32_t end);

    CTnipPacketCutter m_cutter;
    std::unique_ptr<uint8_t[]> m_data;
    uint32_t m_allocated = 0;
    uint32_t m_capacity = 0;
    uint32_t m_read = 0;
    uint32_t m_write = 0;
};
