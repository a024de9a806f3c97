/*
 * Checks a TNAV frame's magic, length and trailer before pointing into its payload.
 */
#include "TnavPayload.h"

#include <cstring>

namespace {
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
}  // namespace

bool UnwrapTnav(const uint8_t* buffer, size_t size, TnavPayload& payload) {
    if (size < 32 || std::memcmp(buffer, "TNAV", 4) != 0) return false;
    const uint32_t total = Le32(buffer + 12);
    // The header is 24 bytes plus the count at byte 22. A 100-byte frame with 4 there has a
    // 28-byte header and 64 payload bytes.
    const size_t header = 24 + static_cast<size_t>(buffer[22]);
    if (total != size || header + 8 > size) return false;
    if (std::memcmp(buffer + size - 8, "tnav", 4) != 0 || Le32(buffer + size - 4) != total) return false;
    payload.data = buffer + header;
    payload.size = size - header - 8;
    payload.type = buffer[4];
    return true;
}
