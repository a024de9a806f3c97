// Video tables of the batch tool: YUV-to-RGB lookup tables with a 4:2:0 converter, the
// capture sizes by resolution index (525- and 625-line), the resolution names and an encoder
// bit-rate estimate.
#pragma once

#include <cstdint>

// Fills the five lookup tables (13-bit fixed point, video-range BT.601). Start-up calls it once.
void BuildYuvTables();

// 4:2:0 planes to 32-bit pixels r, g, b, 255. dstRowPixels is the destination row length in
// pixels; a negative height turns the picture upside down. Width and height are taken as
// even; a width below 2 writes nothing.
void Yuv420ToRgba(uint8_t* dst, int dstRowPixels, const uint8_t* y, const uint8_t* cr, const uint8_t* cb,
                  int yStride, int chromaStride, int width, int height);

// Indexes 0 to 42; other indexes leave width and height as they are. standard != 0 is 525-line.
void GetCaptureSize(int index, int* width, int* height, int standard);
// The index 0 to 32 of the size, or 0.
int GetCaptureSizeIndex(int width, int height, int standard);
// The first index 0 to 32 whose name equals the text exactly, or -1.
int GetResolutionIndex(const wchar_t* name);
// Position of the size in the area-ordered table, or 0.
int FindSizeIndex(int width, int height, int standard);
// Positions 0 to 43; others leave width and height as they are.
void GetSizeByIndex(int position, int* width, int* height, int standard);

// The bit-rate step for the middle of [minimum, maximum]: at most 8192, 2048 with limit.
int GetBitRateStep(int minimum, int maximum, int limit);
// a rounded to the nearest multiple of b (halves up); a when b is 0.
int RoundToMultiple(int a, int b);

class CBitRateEstimator {
public:
    // Minimum and maximum kbit/s for the resolution at the frame rate and quality (1 to 149,
    // else 50), relative to CIF.
    void EstimateBitRate(int index, int fps, int* minimum, int* maximum, int quality, int standard) const;
    int GetBitRateRange(const wchar_t* name, int fps, int* minimum, int* maximum, int quality, int standard,
                        int limit) const;
    int64_t ReferenceArea() const;

    // With the first 0 and the second not, the reference is 352 × 240, else 352 × 288.
    int32_t m_nFirst = 0;
    int32_t m_nSecond = 0;
};
