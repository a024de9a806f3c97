#include "wire/TnipPacketCutter.h"

#include <cstring>

#include "wire/TNIPHeader.h"

size_t CTnipPacketCutter::FindHeader(const uint8_t* data, size_t available, bool& found) const {
    found = false;
    if (available < kTnipHeaderLength) return 0;
    // A header we resume at must look like one the device writes: length word 32, the magic and
    // a body no longer than a packet may carry.
    const size_t lastStart = available - kTnipHeaderLength;
    size_t from = 0;
    while (from <= lastStart) {
        const void* hit = memmem(data + from + 4, lastStart - from + 4, kTnipMagic, sizeof(kTnipMagic));
        if (!hit) break;
        const size_t start = static_cast<const uint8_t*>(hit) - data - 4;
        const uint8_t* h = data + start;
        const uint32_t body = LoadLittleEndian32(h + 16);
        const uint64_t size = uint64_t{body} + kTnipHeaderLength;
        if (LoadLittleEndian32(h) == kTnipHeaderLength && body <= kTnipMaxBodyLength && size < m_limit) {
            found = true;
            return start;
        }
        from = start + 1;
    }
    // Keep the last bytes: a header may begin there and end in bytes not yet received.
    return lastStart + 1;
}

TnipCut CTnipPacketCutter::CutAnyCase(const uint8_t* data, size_t available) {
    TnipCut cut;
    if (m_resynchronising) {
        bool found = false;
        const size_t skip = FindHeader(data, available, found);
        cut.skip = static_cast<uint32_t>(skip);
        if (!found) return cut;
        m_resynchronising = false;
        data += skip;
        available -= skip;
    }
    if (available < kTnipHeaderLength) return cut;
    if (data[0] == kLegacyPacketMark && !HasTnipMagic(data)) {
        cut.length = kLegacyPacketLength;
        cut.legacy = true;
        return cut;
    }
    // 64 bits: a body length near 4 GiB must not wrap into a small packet.
    const uint64_t size = uint64_t{LoadLittleEndian32(data + 16)} + kTnipHeaderLength;
    if (size >= m_limit) {
        cut.refused = true;
        m_resynchronising = true;
        bool found = false;
        const size_t skip = 1 + FindHeader(data + 1, available - 1, found);
        cut.skip += static_cast<uint32_t>(skip);
        // One step per call: the next call cuts at the header found here, if any.
        if (found) m_resynchronising = false;
        return cut;
    }
    if (available < size) return cut;
    cut.length = static_cast<uint32_t>(size);
    return cut;
}
