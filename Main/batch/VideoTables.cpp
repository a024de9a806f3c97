/*
 * Converts planar YUV pictures with 2x2-shared chroma to 4-byte pixels through lookup tables. Also
 * maps resolution indexes, names and positions to picture sizes: 625-line sizes normally, 525-line
 * ones for some entries when standard is nonzero. It also estimates encoder bit-rate ranges.
 * BuildYuvTables must run before Yuv420ToRgba, since the tables start zeroed. GetBitRateRange
 * chains the rest: name to index, index to size, size and frame rate to a rounded minimum and
 * maximum, and that pair to one of kBitRateSteps.
 */
#include "batch/VideoTables.h"

#include <algorithm>
#include <cstddef>
#include <cwchar>

namespace {

// Each table is indexed by a sample value 0..255. BuildYuvTables fills them all.
int32_t g_yTable[256];
int32_t g_cbBlue[256];
int32_t g_cbGreen[256];
int32_t g_crGreen[256];
int32_t g_crRed[256];

struct Size {
    int width;
    int height;
};

// 625-line and 525-line sizes by resolution index.
constexpr Size kCapture625[43] = {
    {704, 576}, {352, 576}, {704, 288}, {352, 288}, {176, 144}, {640, 480}, {320, 240}, {480, 480},
    {160, 128}, {800, 592}, {1024, 768}, {1280, 800}, {1280, 1024}, {1600, 1024}, {1600, 1200},
    {1920, 1200}, {240, 192}, {1280, 720}, {1920, 1080}, {1280, 960}, {1872, 1408}, {3744, 1408},
    {2048, 1536}, {2432, 2050}, {1216, 1024}, {1408, 1024}, {3296, 2472}, {2560, 1920}, {960, 576},
    {960, 720}, {640, 360}, {320, 180}, {160, 90}, {2560, 1600}, {2336, 1752}, {2592, 2048},
    {2448, 2048}, {1920, 1440}, {2752, 2208}, {3840, 2160}, {4096, 2160}, {3072, 2048}, {3648, 2736},
};

// The index must be 0..42, because the 625-line entry is read before the standard is looked at. A
// nonzero standard replaces indexes 0 to 4 and 28 with their 525-line sizes.
Size Capture(int index, int standard) {
    Size size = kCapture625[index];
    if (standard) {
        switch (index) {
        case 0: return {704, 480};
        case 1: return {352, 480};
        case 2: return {704, 240};
        case 3: return {352, 240};
        case 4: return {176, 120};
        case 28: return {960, 480};
        default: break;
        }
    }
    return size;
}

// The 34th name lies outside the 33 that are searched.
constexpr const wchar_t* kResolutionNames[34] = {
    L"D1", L"HD1", L"BCIF", L"CIF", L"QCIF", L"VGA", L"QVGA", L"SVCD", L"QQVGA", L"SVGA", L"XVGA", L"WXGA",
    L"SXGA", L"WSXGA", L"UXGA", L"WUXGA", L"LFT", L"720P", L"1080P", L"1.3M", L"2M", L"5M", L"3M", L"5.0M",
    L"1.2M", L"1408*1024", L"8M", L"5M", L"960H", L"960", L"NHD", L"QNHD", L"QQNHD", L"MPEG4",
};
// Searches stop before the last name, so "MPEG4" never matches.
constexpr int kSearchedNames = 33;

constexpr Size kArea625[44] = {
    {160, 90}, {160, 128}, {176, 144}, {240, 192}, {320, 180}, {320, 240}, {352, 288}, {352, 576},
    {704, 288}, {480, 480}, {640, 360}, {640, 480}, {704, 576}, {800, 592}, {960, 576}, {960, 720},
    {1024, 768}, {1280, 720}, {1280, 800}, {1216, 1024}, {1280, 960}, {1280, 1024}, {1408, 1024},
    {1600, 1024}, {1600, 1200}, {1920, 1080}, {1920, 1200}, {1872, 1408}, {1920, 1440}, {2048, 1536},
    {2336, 1752}, {2560, 1600}, {2432, 2050}, {2560, 1920}, {2448, 2048}, {3744, 1408}, {2592, 2048},
    {2752, 2208}, {3072, 2048}, {3296, 2472}, {3840, 2160}, {4096, 2160}, {3648, 2736}, {4000, 3000},
};

// The position must be 0..43. A nonzero standard replaces six positions with 525-line sizes.
Size Area(int position, int standard) {
    if (standard) {
        switch (position) {
        case 2: return {176, 120};
        case 6: return {352, 240};
        case 7: return {352, 480};
        case 8: return {704, 240};
        case 12: return {704, 480};
        case 14: return {960, 480};
        default: break;
        }
    }
    return kArea625[position];
}

// The ascending steps end in 0, which GetBitRateStep takes as the end of the list.
constexpr int kBitRateSteps[] = {32,  48,  64,  80,  96,   128,  160,  192,  224,  256,  320,  384,  448,
                                 512, 640, 768, 896, 1024, 1280, 1536, 1792, 2048, 4096, 6144, 8192, 0};

// The table sum is shifted down 13 bits and clamped to a byte.
uint8_t Limit(int32_t value) {
    value >>= 13;
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Rounds to a quarter of the value's power-of-two step.
int64_t QuarterStep(int64_t value) {
    // Values below 4 are returned unchanged. For 182, p is 128 and q is 32. The remainder 22 is
    // not below 16, so 182 rounds up to 192. For 1040, q is 256 and the remainder 16 rounds down,
    // giving 1024.
    if (value < 4) return value;
    int64_t p = 1;
    while (p * 2 <= value) p *= 2;
    const int64_t q = p / 4;
    if (q == 0) return value;
    const int64_t r = value % q;
    return r < q / 2 ? value - r : value - r + q;
}

}  // namespace

void BuildYuvTables() {
    for (int v = 0; v < 256; ++v) {
        g_yTable[v] = (v - 16) * 9535;
        g_cbBlue[v] = (v - 128) * 16531;
        g_cbGreen[v] = (v - 128) * 3203;
        g_crGreen[v] = (v - 128) * 6660;
        g_crRed[v] = (v - 128) * 13074;
    }
}

void Yuv420ToRgba(uint8_t* dst, int dstRowPixels, const uint8_t* y, const uint8_t* cr, const uint8_t* cb,
                  int yStride, int chromaStride, int width, int height) {
    // Null pointers or a width below 2 leave dst untouched.
    if (!dst || !y || !cr || !cb || width < 2) return;
    const bool flip = height < 0;
    // Odd sizes are rounded down to even, so a last odd row or column is not written.
    const int rows = (flip ? -height : height) & ~1;
    const int columns = width & ~1;
    for (int row = 0; row < rows; ++row) {
        // Turning the picture over reads the source rows from the last one upward.
        const int source = flip ? rows - 1 - row : row;
        const uint8_t* yRow = y + static_cast<ptrdiff_t>(source) * yStride;
        // Each chroma sample serves two rows and two columns of luma.
        const uint8_t* crRow = cr + static_cast<ptrdiff_t>(source / 2) * chromaStride;
        const uint8_t* cbRow = cb + static_cast<ptrdiff_t>(source / 2) * chromaStride;
        // Output rows lie dstRowPixels * 4 bytes apart, which may be more than the width.
        uint8_t* out = dst + static_cast<ptrdiff_t>(row) * dstRowPixels * 4;
        for (int x = 0; x < columns; ++x) {
            const int32_t luma = g_yTable[yRow[x]];
            const uint8_t crValue = crRow[x / 2];
            const uint8_t cbValue = cbRow[x / 2];
            // Bytes 0, 1 and 2 take the red, green and blue table sums, and byte 3 is always 255.
            out[4 * x + 0] = Limit(luma + g_crRed[crValue]);
            out[4 * x + 1] = Limit(luma - (g_crGreen[crValue] + g_cbGreen[cbValue]));
            out[4 * x + 2] = Limit(luma + g_cbBlue[cbValue]);
            out[4 * x + 3] = 255;
        }
    }
}

void GetCaptureSize(int index, int* width, int* height, int standard) {
    // An index outside 0..42 or a null output pointer leaves both outputs as they were.
    if (index < 0 || index > 42 || !width || !height) return;
    const Size size = Capture(index, standard);
    *width = size.width;
    *height = size.height;
}

int GetCaptureSizeIndex(int width, int height, int standard) {
    // Only the first 33 indexes are searched. A size not found gives 0, the same as the first
    // entry.
    for (int i = 0; i < kSearchedNames; ++i) {
        const Size size = Capture(i, standard);
        if (size.width == width && size.height == height) return i;
    }
    return 0;
}

int GetResolutionIndex(const wchar_t* name) {
    if (!name) return -1;
    for (int i = 0; i < kSearchedNames; ++i) {
        // "5M" appears twice and matches index 21, its first place.
        if (std::wcscmp(kResolutionNames[i], name) == 0) return i;
    }
    return -1;
}

int FindSizeIndex(int width, int height, int standard) {
    // A size not found gives 0.
    for (int i = 0; i < 44; ++i) {
        const Size size = Area(i, standard);
        if (size.width == width && size.height == height) return i;
    }
    return 0;
}

void GetSizeByIndex(int position, int* width, int* height, int standard) {
    if (position < 0 || position > 43 || !width || !height) return;
    const Size size = Area(position, standard);
    *width = size.width;
    *height = size.height;
}

int GetBitRateStep(int minimum, int maximum, int limit) {
    // The sum is taken in 64 bits so that two large values cannot overflow.
    const int middle = static_cast<int>((int64_t{minimum} + maximum) / 2);
    for (size_t i = 0;; ++i) {
        const int step = kBitRateSteps[i];
        const int next = kBitRateSteps[i + 1];
        // The result is the first step at or above the middle. For 192 and 1024, the middle is
        // 608, which gives 640. The search stops at 8192, the last step. With a nonzero limit, it
        // stops at 2048, the step before 4096.
        if (step >= middle || next == 0 || (limit && next == 4096)) return step;
    }
}

int RoundToMultiple(int a, int b) {
    if (b == 0) return a;
    // Rounds to the nearest multiple, with halves going up: 10 and 4 give 12. A divisor of 0
    // returns the value unchanged.
    const int r = a % b;
    return r < b / 2 ? a - r : a - r + b;
}

int64_t CBitRateEstimator::ReferenceArea() const { return m_nFirst == 0 && m_nSecond != 0 ? 352 * 240 : 352 * 288; }

void CBitRateEstimator::EstimateBitRate(int index, int fps, int* minimum, int* maximum, int quality,
                                        int standard) const {
    // A quality outside 1..149 becomes 50.
    if (quality < 1 || quality > 149) quality = 50;
    int width = 0;
    int height = 0;
    // An unknown index leaves the size at 0x0, so both estimates come out 0.
    GetCaptureSize(index, &width, &height, standard);
    const int64_t q = quality;
    const int64_t area = int64_t{width} * height;
    const int64_t reference = ReferenceArea();
    // Example: index 3 (352x288), 25 fps, quality 50, reference 352*288. That gives low = 9100 /
    // 50 = 182, rounded to 192. High = 52000 / 50 = 1040, rounded to 1024. Low is capped at 8192
    // before rounding; high is capped at INT32_MAX after it.
    const int64_t low = std::min<int64_t>((7 * (q + 2) * fps) / q * area / reference, 8192);
    const int64_t high = (40 * (q + 2) * fps) / q * area / reference;
    if (minimum) *minimum = static_cast<int>(QuarterStep(low));
    if (maximum) *maximum = static_cast<int>(std::min<int64_t>(QuarterStep(high), INT32_MAX));
}

int CBitRateEstimator::GetBitRateRange(const wchar_t* name, int fps, int* minimum, int* maximum, int quality,
                                       int standard, int limit) const {
    int low = 0;
    int high = 0;
    // A name that is not found gives index -1. Both bounds are then 0, and the step returned is
    // 32.
    EstimateBitRate(GetResolutionIndex(name), fps, &low, &high, quality, standard);
    if (minimum) *minimum = low;
    if (maximum) *maximum = high;
    return GetBitRateStep(low, high, limit);
}
