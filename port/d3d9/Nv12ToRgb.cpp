/*
 * Converts an NV12 picture to packed RGB pixels of any mask layout and stretches it to the output
 * size by nearest-neighbour sampling. Each output pixel takes the luma sample at its scaled
 * position and the U,V pair of the 2x2 block that holds it.
 */
#include "Nv12ToRgb.h"

#include <algorithm>
#include <vector>

namespace d3d9soft {

namespace {

struct Channel {
    int shift;  // position of the mask's lowest bit
    int bits;   // width of the mask
    uint32_t Place(int value) const {
        uint32_t v = uint32_t(std::clamp(value, 0, 255));
        // Narrow masks keep the value's top bits and wide masks shift it up: red mask 0xF800
        // (shift 11, 5 bits) turns 200 into 25 << 11. A zero mask places nothing.
        return bits >= 8 ? (v << (bits - 8)) << shift : (v >> (8 - bits)) << shift;
    }
};

Channel ChannelOf(uint32_t mask) {
    if (mask == 0) return {0, 0};
    int shift = __builtin_ctz(mask);
    return {shift, __builtin_popcount(mask)};
}

}  // namespace

void StretchNv12ToRgb(const Nv12View& picture, const PixelLayout& layout, uint32_t* out, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || picture.width == 0 || picture.height == 0) return;
    const Channel red = ChannelOf(layout.redMask), green = ChannelOf(layout.greenMask), blue = ChannelOf(layout.blueMask);
    std::vector<uint32_t> column(width);
    // Source column for each output column: a picture 1920 wide drawn 960 wide maps x 1 to 2.
    for (uint32_t x = 0; x < width; ++x) column[x] = uint32_t(uint64_t(x) * picture.width / width);
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t sourceRow = uint32_t(uint64_t(y) * picture.height / height);
        const uint8_t* lumaRow = picture.luma + size_t(sourceRow) * picture.pitch;
        // Chroma rows hold interleaved U,V pairs, one row for every two luma rows, at the luma
        // pitch.
        const uint8_t* chromaRow = picture.chroma + size_t(sourceRow / 2) * picture.pitch;
        uint32_t* pixel = out + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t sx = column[x];
            // 16.16 fixed point: 1.164 (Y-16), 1.596 V, 0.392 U, 0.813 V, 2.017 U.
            const int c = (int(lumaRow[sx]) - 16) * 76309;
            const int d = int(chromaRow[sx & ~1u]) - 128;
            const int e = int(chromaRow[(sx & ~1u) + 1]) - 128;
            // Adding 32768 rounds before the shift; Place clamps the result to 0..255.
            const int r = (c + 104597 * e + 32768) >> 16;
            const int g = (c - 25675 * d - 53279 * e + 32768) >> 16;
            const int b = (c + 132201 * d + 32768) >> 16;
            pixel[x] = red.Place(r) | green.Place(g) | blue.Place(b);
        }
    }
}

}  // namespace d3d9soft
