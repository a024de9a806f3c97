// The fuzz body of the TNAV unwrapper: any bytes, no crash, and a payload it reports lies
// inside the frame, behind its header and before its trailer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ostryplay/TnavPayload.h"

inline void FuzzTnavPayload(const uint8_t* data, size_t size) {
    TnavPayload payload;
    if (!UnwrapTnav(data, size, payload)) return;
    if (payload.data < data + 24 || payload.data + payload.size + 8 != data + size) __builtin_trap();
}
