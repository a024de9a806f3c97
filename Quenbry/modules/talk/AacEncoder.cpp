/*
 * Wraps an AAC encoder with a fixed PCM buffer. AacEncoderOpen sizes the buffer, opens and
 * configures the encoder; AacEncoderEncode appends PCM, encodes every whole frame it now holds and
 * keeps the remainder for the next call; AacEncoderClose closes the encoder and frees the wrapper.
 */
#include "modules/talk/AacEncoder.h"

#include <cstring>
#include <memory>
#include <new>

void AacEncoderInit() {}
void AacEncoderCleanup() {}

AacEncoder* AacEncoderOpen(uint32_t sampleRate, uint32_t channels, int32_t bitRate, int32_t bufferBytes) {
    if (sampleRate == 0 || channels == 0 || bitRate <= 0 || bufferBytes <= 0) return nullptr;
    // The unique_ptr frees the wrapper on every early return; only the release at the end hands it
    // to the caller.
    auto encoder = std::unique_ptr<AacEncoder>(new (std::nothrow) AacEncoder());
    if (!encoder) return nullptr;
    try {
        encoder->input.assign(static_cast<size_t>(bufferBytes), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    encoder->capacity = static_cast<uint32_t>(bufferBytes);
    encoder->channels = channels;
    uint32_t inputSamples = 0;
    encoder->handle = aac::AacEncOpen(sampleRate, channels, &inputSamples, &encoder->maxOutputBytes);
    if (encoder->handle == nullptr) return nullptr;
    // Mono stores the sample count doubled, so frameBytes below comes to inputSamples x 2 either
    // way: 1,024 mono samples give 2,048 x 1, and 1,024 stereo give 1,024 x 2, both 2,048 bytes.
    encoder->frameValue = channels == 1 ? inputSamples * 2 : inputSamples;

    aac::AacEncConfig config = *aac::AacEncGetCurrentConfiguration(encoder->handle);
    config.mpegVersion = aac::kMpeg4;
    config.objectType = aac::kObjectLow;
    config.allowMidSide = 0;
    config.useLfe = 0;
    // The total bit rate is split evenly: 64000 on two channels gives 32000 each.
    config.bitRatePerChannel = static_cast<uint32_t>(bitRate) / channels;
    config.outputFormat = aac::kOutputAdts;
    config.inputFormat = aac::kInput16Bit;
    config.shortControl = aac::kShortNormal;
    // Only an answer of 1 is success; on any other the encoder is closed and the wrapper freed.
    if (aac::AacEncSetConfiguration(encoder->handle, &config) != 1) {
        aac::AacEncClose(encoder->handle);
        return nullptr;
    }
    encoder->config = aac::AacEncGetCurrentConfiguration(encoder->handle);
    return encoder.release();
}

int32_t AacEncoderEncode(AacEncoder* encoder, const uint8_t* pcm, uint32_t length, uint8_t* out, uint32_t* outLength) {
    if (encoder == nullptr || pcm == nullptr || length == 0 || out == nullptr || outLength == nullptr) return -1;
    // Summed in 64 bits so a large length cannot wrap past the capacity check.
    if (static_cast<uint64_t>(encoder->buffered) + length > encoder->capacity) return -2;
    std::memcpy(encoder->input.data() + encoder->buffered, pcm, length);
    encoder->buffered += length;

    const uint32_t frameBytes = encoder->frameValue * encoder->channels;
    const uint32_t samplesPerCall = encoder->channels == 1 ? encoder->frameValue / 2 : encoder->frameValue;
    uint32_t consumed = 0;
    uint32_t written = 0;
    // With 2,048-byte frames, 5,000 buffered bytes encode two frames, consume 4,096 and leave 904,
    // moved to the front.
    while (encoder->buffered - consumed >= frameBytes) {
        const auto* samples = reinterpret_cast<const int16_t*>(encoder->input.data() + consumed);
        const int32_t n = aac::AacEncEncode(encoder->handle, samples, samplesPerCall, out + written,
                                            encoder->maxOutputBytes);
        consumed += frameBytes;  // a frame that gives nothing yet (the encoder's delay) is used all the same
        if (n > 0) written += static_cast<uint32_t>(n);
    }
    const uint32_t rest = encoder->buffered - consumed;
    if (consumed > 0 && rest > 0) std::memmove(encoder->input.data(), encoder->input.data() + consumed, rest);
    encoder->buffered = rest;
    *outLength = written;
    return 1;
}

int32_t AacEncoderClose(AacEncoder* encoder) {
    if (encoder == nullptr) return -1;
    aac::AacEncClose(encoder->handle);
    delete encoder;
    return 1;
}
