// Unwraps a TNAV frame: where a buffer holds one, its payload and type byte.
#pragma once

#include <cstddef>
#include <cstdint>

struct TnavPayload {
    const uint8_t* data = nullptr;
    size_t size = 0;
    uint8_t type = 0;  // 0xF0 audio, 0xFD/0xFC/... video
};

// False when the buffer is no whole, consistent TNAV frame.
bool UnwrapTnav(const uint8_t* buffer, size_t size, TnavPayload& payload);
