// YUV conversion, capture sizes and the bit-rate estimate.
#include "batch/VideoTables.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A uniform 4 × 2 picture converted to pixels.
std::vector<uint8_t> Convert(uint8_t y, uint8_t cb, uint8_t cr) {
    // Builds the lookup tables that the conversion uses before it runs.
    BuildYuvTables();
    std::array<uint8_t, 8> luma;
    luma.fill(y);
    // A 4 × 2 picture has one chroma sample per 2 × 2 block, so each chroma plane holds two
    // samples.
    std::array<uint8_t, 2> blue{cb, cb}, red{cr, cr};
    // The output is filled with 7, so any byte the conversion leaves alone still reads 7.
    std::vector<uint8_t> out(4 * 2 * 4, 7);
    // Arguments are the destination, its row length in pixels, Y, Cr, Cb, the Y row length, the
    // chroma row length, the width and the height. Red (Cr) is passed before blue (Cb).
    Yuv420ToRgba(out.data(), 4, luma.data(), red.data(), blue.data(), 4, 2, 4, 2);
    return out;
}

TEST(Yuv, WhiteBlackGreyAndColour) {
    struct Case {
        uint8_t y, cb, cr;
        uint8_t r, g, b;
    } cases[] = {
        {235, 128, 128, 254, 254, 254},  // video white: 219 × 9535 >> 13
        {255, 128, 128, 255, 255, 255},  // above white is limited
        {16, 128, 128, 0, 0, 0},         // video black
        {0, 128, 128, 0, 0, 0},          // below black is limited
        {126, 128, 128, 128, 128, 128},  // mid grey
        {81, 90, 240, 254, 0, 0},        // red
    };
    // Every one of the eight pixels must get the case's colour, with alpha always 255.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.y) << "," << int(c.cb) << "," << int(c.cr));
        const auto out = Convert(c.y, c.cb, c.cr);
        for (size_t p = 0; p < 8; ++p) {
            EXPECT_EQ(out[4 * p + 0], c.r);
            EXPECT_EQ(out[4 * p + 1], c.g);
            EXPECT_EQ(out[4 * p + 2], c.b);
            EXPECT_EQ(out[4 * p + 3], 255);
        }
    }
}

TEST(Yuv, NegativeHeightTurnsThePictureOverAndNarrowWritesNothing) {
    BuildYuvTables();
    // Rows 0 and 1 black, rows 2 and 3 white; two pixels wide; destination rows of three pixels.
    const uint8_t luma[] = {16, 16, 16, 16, 235, 235, 235, 235};
    const uint8_t chroma[] = {128, 128};
    // The destination rows are three pixels (12 bytes) long, so the byte at row * 12 is the red of
    // each row's first pixel.
    std::vector<uint8_t> up(3 * 4 * 4, 7), down(3 * 4 * 4, 7);
    Yuv420ToRgba(up.data(), 3, luma, chroma, chroma, 2, 1, 2, 4);
    // With the height negated, the rows are written bottom-up: the white luma rows land in rows 0
    // and 1.
    Yuv420ToRgba(down.data(), 3, luma, chroma, chroma, 2, 1, 2, -4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(up[row * 12], row < 2 ? 0 : 254) << row;
        EXPECT_EQ(down[row * 12], row < 2 ? 254 : 0) << row;
        EXPECT_EQ(up[row * 12 + 8], 7) << row;  // the third pixel of a row is not touched
    }
    std::vector<uint8_t> narrow(16, 7);
    // A one-pixel-wide picture writes nothing, and every byte stays 7.
    Yuv420ToRgba(narrow.data(), 1, luma, chroma, chroma, 1, 1, 1, 2);
    EXPECT_EQ(narrow, std::vector<uint8_t>(16, 7));
}

TEST(CaptureSizes, IndexesNamesAndAreaOrder) {
    // w * 10000 + h packs both sizes into one value, so a single EXPECT checks the width and the
    // height.
    int w = -1, h = -1;
    GetCaptureSize(3, &w, &h, 1);
    EXPECT_EQ(w * 10000 + h, 352 * 10000 + 240);
    GetCaptureSize(3, &w, &h, 0);
    EXPECT_EQ(w * 10000 + h, 352 * 10000 + 288);
    // Index 43 is past this table, so w and h keep the values from the previous call.
    GetCaptureSize(43, &w, &h, 0);
    EXPECT_EQ(w * 10000 + h, 352 * 10000 + 288);  // unchanged
    GetCaptureSize(42, &w, &h, 1);
    EXPECT_EQ(w * 10000 + h, 3648 * 10000 + 2736);
    EXPECT_EQ(GetCaptureSizeIndex(960, 480, 1), 28);
    EXPECT_EQ(GetCaptureSizeIndex(960, 480, 0), 0);
    EXPECT_EQ(GetCaptureSizeIndex(3840, 2160, 1), 0);
    EXPECT_EQ(GetCaptureSizeIndex(1920, 1080, 0), 18);
    EXPECT_EQ(GetResolutionIndex(L"5M"), 21);
    EXPECT_EQ(GetResolutionIndex(L"MPEG4"), -1);
    EXPECT_EQ(GetResolutionIndex(L"cif"), -1);
    EXPECT_EQ(GetResolutionIndex(L"QQNHD"), 32);
    // FindSizeIndex and GetCaptureSizeIndex can give different results for the same size (352 ×
    // 240 with 1 gives 6 here).
    EXPECT_EQ(FindSizeIndex(4000, 3000, 0), 43);
    EXPECT_EQ(FindSizeIndex(352, 240, 1), 6);
    EXPECT_EQ(FindSizeIndex(352, 240, 0), 0);
    GetSizeByIndex(12, &w, &h, 1);
    EXPECT_EQ(w * 10000 + h, 704 * 10000 + 480);
    // Index 44 leaves w and h unchanged, just as GetCaptureSize did for 43.
    GetSizeByIndex(44, &w, &h, 1);
    EXPECT_EQ(w * 10000 + h, 704 * 10000 + 480);
}

TEST(BitRate, StepsRoundingAndEstimate) {
    struct Case {
        int minimum, maximum, limit, expected;
    } cases[] = {
        {1000, 3000, 0, 2048}, {5000, 7000, 1, 2048}, {5000, 7000, 0, 6144}, {9000, 9000, 0, 8192},
        {0, 0, 0, 32},         {32, 32, 0, 32},       {33, 33, 0, 48},       {2048, 2048, 1, 2048},
        {3000, 3000, 1, 2048}, {3000, 3000, 0, 4096},
    };
    for (const Case& c : cases) {
        // The expected step depends on the minimum, the maximum and the limit flag: 5000–7000
        // gives 2048 with the flag and 6144 without it, and even 0 gets a step of 32.
        EXPECT_EQ(GetBitRateStep(c.minimum, c.maximum, c.limit), c.expected)
            << c.minimum << " " << c.maximum << " " << c.limit;
    }
    EXPECT_EQ(RoundToMultiple(17, 0), 17);
    EXPECT_EQ(RoundToMultiple(17, 8), 16);
    // Rounds to the nearest multiple: 17 goes down to 16, 20 goes up to 24, and a multiple of 0
    // leaves the value as it is.
    EXPECT_EQ(RoundToMultiple(20, 8), 24);

    CBitRateEstimator estimator;
    int low = 0, high = 0;
    estimator.EstimateBitRate(3, 25, &low, &high, 50, 0);
    EXPECT_EQ(low, 192);   // 182 rounded to a quarter step
    EXPECT_EQ(high, 1024);  // 1040 rounded
    estimator.EstimateBitRate(3, 25, &low, &high, 0, 0);  // quality out of range: 50
    EXPECT_EQ(low, 192);
    estimator.m_nSecond = 1;  // 352 × 240 reference
    estimator.EstimateBitRate(3, 25, &low, &high, 50, 1);
    EXPECT_EQ(low, 192);
    EXPECT_EQ(estimator.GetBitRateRange(L"CIF", 25, &low, &high, 50, 1, 0), 640);  // middle of 192 and 1024 is 608
    estimator.m_nSecond = 0;
    estimator.EstimateBitRate(39, 60, &low, &high, 50, 0);  // 4K: the minimum stops at 8192
    EXPECT_EQ(low, 8192);
    EXPECT_GT(high, 8192);
}

}  // namespace
