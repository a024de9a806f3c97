// Turns the host's 16-bit PCM talk audio into AAC frames with ADTS headers. PCM is buffered until
// whole encoder frames are there; each call encodes all whole frames it has.
#pragma once

#include <cstdint>
#include <vector>

#include "aac/AacEnc.h"

struct AacEncoder {
    aac::AacEncHandle handle = nullptr;
    aac::AacEncConfig* config = nullptr;
    std::vector<uint8_t> input;  // capacity fixed at open
    uint32_t capacity = 0;
    uint32_t buffered = 0;
    uint32_t frameValue = 0;     // samples per frame, doubled for one channel (bytes per channel)
    uint32_t maxOutputBytes = 0;
    uint32_t channels = 0;
};

void AacEncoderInit();
void AacEncoderCleanup();

// Null for a zero rate or channel count, a bit rate or buffer size not above 0, or a setting the
// encoder refuses.
AacEncoder* AacEncoderOpen(uint32_t sampleRate, uint32_t channels, int32_t bitRate, int32_t bufferBytes);

// 1; -1 for a null or zero argument; -2 when the PCM does not fit the free buffer space (nothing
// taken). `out` must hold whole frames x maxOutputBytes.
int32_t AacEncoderEncode(AacEncoder* encoder, const uint8_t* pcm, uint32_t length, uint8_t* out, uint32_t* outLength);

// 1, or -1 for null.
int32_t AacEncoderClose(AacEncoder* encoder);
