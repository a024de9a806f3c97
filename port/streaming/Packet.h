// A growable byte buffer: the unit in which media moves through the streaming classes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tornil::Memory {

class CPacket {
public:
    CPacket() = default;
    explicit CPacket(size_t size) : m_bytes(size) {}
    virtual ~CPacket() = default;

    uint8_t* getBuffer() { return m_bytes.data(); }
    const uint8_t* getBuffer() const { return m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }
    bool valid() const { return !m_bytes.empty(); }
    // Keeps the capacity, so a packet refilled again and again allocates only while it grows.
    void resize(size_t size) { m_bytes.resize(size); }
    // Appends the bytes.
    void putBuffer(const void* data, size_t length);

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace Tornil::Memory
