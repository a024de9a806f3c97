// A frame-at-a-time AAC encoder for 16-bit PCM: the calls the talk audio's encoder wrapper makes.
// One frame in, at most one frame out; the first frames give nothing back (the encoder's delay).
#pragma once

#include <cstdint>

namespace aac {

enum AacMpegVersion : int32_t { kMpeg4 = 0, kMpeg2 = 1 };
enum AacObjectType : int32_t { kObjectMain = 1, kObjectLow = 2, kObjectSsr = 3, kObjectLtp = 4 };
enum AacOutputFormat : int32_t { kOutputRaw = 0, kOutputAdts = 1 };
enum AacInputFormat : int32_t { kInput16Bit = 1 };
enum AacShortControl : int32_t { kShortNormal = 0, kShortNoShort = 1, kShortNoLong = 2 };

struct AacEncConfig {
    int32_t mpegVersion = kMpeg4;
    int32_t objectType = kObjectLow;
    int32_t allowMidSide = 1;
    int32_t useLfe = 0;
    uint32_t bitRatePerChannel = 64000;
    int32_t outputFormat = kOutputAdts;
    int32_t inputFormat = kInput16Bit;
    int32_t shortControl = kShortNormal;
};

struct AacEncState;
using AacEncHandle = AacEncState*;

// inputSamples: samples of all channels the encoder takes per call; maxOutputBytes: the most one call
// writes. Null for a rate or channel count the encoder cannot take.
AacEncHandle AacEncOpen(uint32_t sampleRate, uint32_t channels, uint32_t* inputSamples, uint32_t* maxOutputBytes);

// The configuration in use; changed through AacEncSetConfiguration only.
AacEncConfig* AacEncGetCurrentConfiguration(AacEncHandle handle);

// 1 when the encoder took the configuration, 0 when it refused it (the old one stays in use).
int32_t AacEncSetConfiguration(AacEncHandle handle, const AacEncConfig* config);

// Encodes one frame of interleaved samples (sampleCount == inputSamples; fewer are padded with
// silence). sampleCount 0 drains the delayed frames, one per call. Returns the bytes written,
// 0 when no frame is ready, -1 on failure or when outSize is too small.
int32_t AacEncEncode(AacEncHandle handle, const int16_t* samples, uint32_t sampleCount, uint8_t* out, uint32_t outSize);

// Samples per channel the decoded stream carries before the first input sample.
uint32_t AacEncDelaySamples(AacEncHandle handle);

// 1, or 0 for null.
int32_t AacEncClose(AacEncHandle handle);

}  // namespace aac
