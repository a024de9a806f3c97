// Scan orders and default scaling lists of H.264.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vidrak {

// Raster position of each scan index (frame zigzag).
inline constexpr std::array<uint8_t, 16> kZigzag4x4 = {0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15};
// Raster position of each scan index for an 8x8 block in frame zigzag order: kZigzag8x8[2] = 8
// puts scan index 2 at row 1, column 0.
inline constexpr std::array<uint8_t, 64> kZigzag8x8 = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

namespace detail {
// Scatters a list given in scan order into raster order: the value at scan index i lands at
// raster[scan[i]]. With kZigzag4x4, scanValues[2] goes to raster[4], since kZigzag4x4[2] is 4.
// Being constexpr, the tables below are built at compile time.
template <size_t N>
constexpr std::array<uint8_t, N> ToRaster(const std::array<uint8_t, N>& scanValues, const std::array<uint8_t, N>& scan) {
    // Value-initialised, so any raster slot that no entry of scan names stays 0.
    std::array<uint8_t, N> raster{};
    for (size_t i = 0; i < N; ++i) raster[scan[i]] = scanValues[i];
    return raster;
}
}  // namespace detail

// The default lists, given in scan order by the standard, held in raster order.
inline constexpr std::array<uint8_t, 16> kDefault4x4Intra =
    detail::ToRaster<16>({6, 13, 13, 20, 20, 20, 28, 28, 28, 28, 32, 32, 32, 37, 37, 42}, kZigzag4x4);
inline constexpr std::array<uint8_t, 16> kDefault4x4Inter =
    detail::ToRaster<16>({10, 14, 14, 20, 20, 20, 24, 24, 24, 24, 27, 27, 27, 30, 30, 34}, kZigzag4x4);
inline constexpr std::array<uint8_t, 64> kDefault8x8Intra = detail::ToRaster<64>(
    {6,  10, 10, 13, 11, 13, 16, 16, 16, 16, 18, 18, 18, 18, 18, 23, 23, 23, 23, 23, 23, 25,
     25, 25, 25, 25, 25, 25, 27, 27, 27, 27, 27, 27, 27, 27, 29, 29, 29, 29, 29, 29, 29, 31,
     31, 31, 31, 31, 31, 33, 33, 33, 33, 33, 36, 36, 36, 36, 38, 38, 38, 40, 40, 42},
    kZigzag8x8);
inline constexpr std::array<uint8_t, 64> kDefault8x8Inter = detail::ToRaster<64>(
    {9,  13, 13, 15, 13, 15, 17, 17, 17, 17, 19, 19, 19, 19, 19, 21, 21, 21, 21, 21, 21, 22,
     22, 22, 22, 22, 22, 22, 24, 24, 24, 24, 24, 24, 24, 24, 25, 25, 25, 25, 25, 25, 25, 27,
     27, 27, 27, 27, 27, 28, 28, 28, 28, 28, 30, 30, 30, 30, 32, 32, 32, 33, 33, 35},
    kZigzag8x8);

}  // namespace vidrak
