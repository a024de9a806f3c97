// What one video input can do, as "devVideoInput.getCaps" describes it: 50 32-bit fields.
// "flag" fields are 0 or 1.
#pragma once

#include <cstddef>
#include <cstdint>

enum E_SIGNAL_FORMAT : uint32_t {
    kSignalInside = 0x1,
    kSignalBt656 = 0x2,
    kSignal720p = 0x4,
    kSignal1080p = 0x8,
    kSignal1080i = 0x10,
    kSignal1080sF = 0x20,
    kSignal1_3M = 0x40,
};

struct VideoInputCaps {
    uint32_t dwSize;  // 200
    int32_t maxWidth;
    int32_t maxHeight;
    uint32_t ladenBitrate;
    int32_t horizontalBinning;
    int32_t verticalBinning;
    int32_t downScaling;  // flag
    int32_t upScaling;    // flag
    int32_t exposure;
    int32_t backlight;      // flag
    int32_t dayNightColor;  // flag
    int32_t mirror;         // flag
    int32_t flip;           // flag
    int32_t whiteBalance;
    int32_t gain;      // flag
    int32_t gainAuto;  // flag
    int32_t coverCount;
    int32_t coverType;
    int32_t titleCount;
    int32_t iris;        // flag
    int32_t irisAuto;    // flag
    int32_t infraRed;    // flag
    int32_t setColor;    // flag
    int32_t formatCount;  // 1 when the device has formats, else 0
    int32_t rotate90;     // flag
    uint32_t signalFormats;  // E_SIGNAL_FORMAT flags
    int32_t syncChipChannels;  // flag
    uint32_t chipId;
    int32_t multiOptions;          // flag
    int32_t snapshotExposure;      // flag
    int32_t limitedAutoExposure;   // flag
    int32_t customManualExposure;  // flag
    int32_t externalSyncInput;     // flag
    int32_t referenceLevel;        // flag
    int32_t flashAdjust;           // flag
    int32_t ircut;                 // flag
    int32_t nightOptions;          // flag
    int32_t minExposureTime;
    int32_t maxExposureTime;
    int32_t wideDynamicRange;
    int32_t glareInhibition;
    int32_t exposureMode;
    int32_t doubleExposure;
    int32_t minExposureTime1;
    int32_t maxExposureTime1;
    uint32_t utc;
    int32_t version;
    int32_t meteringRegionCount;
    int32_t autoSyncPhase;           // flag
    int32_t brightnessCompensation;  // flag
};

static_assert(sizeof(VideoInputCaps) == 200);
static_assert(offsetof(VideoInputCaps, signalFormats) == 100);
static_assert(offsetof(VideoInputCaps, utc) == 180);
