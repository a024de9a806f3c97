// Finds whole packets in the bytes received on a device connection. Pure: it looks at bytes and
// says how many to drop and how long the next packet is; the caller owns the bytes and the lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/TNIPHeader.h"

// A packet without the TNIP header that only the login probe uses: first byte 0xB0, no magic.
constexpr uint32_t kLegacyPacketLength = 32;
constexpr uint8_t kLegacyPacketMark = 0xB0;

struct TnipCut {
    uint32_t skip = 0;     // bytes to drop first: a refused packet or noise before the next header
    uint32_t length = 0;   // length of the whole packet that follows the skipped bytes; 0: none complete yet
    bool legacy = false;   // the packet is a 32-byte legacy packet
    bool refused = false;  // a header announced a packet of `limit` bytes or more
};

class CTnipPacketCutter {
public:
    // `limit`: packets of this many bytes or more are refused (the poll buffer's size).
    explicit CTnipPacketCutter(uint32_t limit) : m_limit(limit) {}

    // Looks at `available` unread bytes. After a refused header the cutter hunts for the next
    // plausible TNIP header across calls, so only the bad packet's bytes (and any noise up to
    // the next header) are lost, not the valid packets buffered behind it.
    TnipCut Cut(const uint8_t* data, size_t available) {
        // The usual case, a TNIP header at the front, is decided here in the caller, where the
        // result stays in registers: built in memory and returned, its small fields were stored
        // byte by byte and read back as words, which stalled the processor on every packet.
        if (!m_resynchronising && available >= kTnipHeaderLength && data[0] != kLegacyPacketMark) {
            // 64 bits: a body length near 4 GiB must not wrap into a small packet.
            const uint64_t size = uint64_t{LoadLittleEndian32(data + 16)} + kTnipHeaderLength;
            if (size < m_limit) return TnipCut{0, available < size ? 0u : static_cast<uint32_t>(size), false, false};
        }
        return CutAnyCase(data, available);
    }

    // Forgets a hunt in progress (the connection's bytes were thrown away).
    void Reset() { m_resynchronising = false; }
    bool Resynchronising() const { return m_resynchronising; }
    uint32_t Limit() const { return m_limit; }

private:
    // Cut for every case: a hunt in progress, a legacy packet, a refused header.
    TnipCut CutAnyCase(const uint8_t* data, size_t available);
    // Offset of the first plausible header in data[0, available), or `available` minus the bytes
    // that may still start one when none is there.
    size_t FindHeader(const uint8_t* data, size_t available, bool& found) const;

    uint32_t m_limit;
    bool m_resynchronising = false;
};
