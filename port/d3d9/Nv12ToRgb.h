// Internal: an NV12 picture stretched (nearest sample) and converted to the 32-bit pixels of a
// true-colour window, with the limited-range BT.601 matrix video decoders produce for.
#pragma once

#include <cstdint>

namespace d3d9soft {

struct Nv12View {
    const uint8_t* luma;
    const uint8_t* chroma;  // interleaved U, V at half resolution
    uint32_t pitch;
    uint32_t width;
    uint32_t height;
};

// Where the window's visual keeps each colour: contiguous bit masks within a 32-bit pixel.
struct PixelLayout {
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
};

// Fills width x height pixels, row after row, `out` holding at least that many.
void StretchNv12ToRgb(const Nv12View& picture, const PixelLayout& layout, uint32_t* out, uint32_t width, uint32_t height);

}  // namespace d3d9soft
