// The largest pictures an H.264 stream can carry: no level allows more than 139,264 macroblocks
// in a picture, nor more than 1,055 macroblocks on a side (the square root of eight times that).
// A decoder asked for more would only allocate surfaces no stream can fill.
#pragma once

#include <cstdint>

namespace vidrak {

constexpr uint64_t kMaxMacroblocksPerPicture = 139264;
constexpr uint64_t kMaxMacroblocksPerSide = 1055;

constexpr bool PictureSizeFits(uint32_t width, uint32_t height) {
    const uint64_t across = (uint64_t(width) + 15) / 16, down = (uint64_t(height) + 15) / 16;
    return across <= kMaxMacroblocksPerSide && down <= kMaxMacroblocksPerSide &&
           across * down <= kMaxMacroblocksPerPicture;
}

}  // namespace vidrak
