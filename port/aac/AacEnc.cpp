/*
 * Wraps the libavcodec AAC encoder behind a handle. AacEncOpen checks the rate and channel count,
 * opens a codec context for the default configuration, and allocates one frame and one packet that
 * every call reuses. AacEncEncode turns each call's interleaved 16-bit samples into one planar
 * float frame of 1024 samples, sends it, and takes back at most one packet, which TakePacket
 * copies out with or without an ADTS header. A zero sample count starts the drain, after which
 * only drain calls succeed. AacEncSetConfiguration swaps in a new context only when that context
 * opens.
 */
#include "aac/AacEnc.h"

#include <cstring>
#include <memory>

#include "aac/AdtsHeader.h"
#include "aac/AvCodecLibrary.h"

namespace aac {

namespace {

// OpenCodec refuses a codec whose frame_size differs from this.
constexpr uint32_t kFrameSamples = 1024;           // per channel, fixed for low complexity
// AacEncOpen adds the ADTS header to this bound, so stereo gives 768 * 2 + 7 = 1543 bytes.
constexpr uint32_t kMaxRawBytesPerChannel = 768;   // 6144 bits per channel and frame

// Each exists only once the library was loaded: encoders are made only then.
struct CodecContextFree {
    void operator()(AVCodecContext* c) const { AvCodec()->freeContext(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { AvCodec()->frameFree(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { AvCodec()->packetFree(&p); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;

}  // namespace

struct AacEncState {
    uint32_t sampleRate = 0;
    uint32_t channels = 0;
    AacEncConfig config;
    CodecContextPtr context;
    std::unique_ptr<AVFrame, FrameFree> frame;
    std::unique_ptr<AVPacket, PacketFree> packet;
    // Set once the null frame has been sent; after that, samples and new configurations are
    // refused.
    bool draining = false;
};

namespace {

// Returns an opened context, or null. Only low complexity, 16-bit input, no LFE, raw or ADTS
// output and a nonzero rate pass; allowMidSide and shortControl are not read.
CodecContextPtr OpenCodec(uint32_t sampleRate, uint32_t channels, const AacEncConfig& config) {
    if (config.objectType != kObjectLow || config.inputFormat != kInput16Bit || config.useLfe != 0 ||
        (config.outputFormat != kOutputRaw && config.outputFormat != kOutputAdts) || config.bitRatePerChannel == 0)
        return nullptr;
    const AvCodecLibrary* av = AvCodec();
    if (av == nullptr) return nullptr;
    const AVCodec* codec = av->findEncoder(AV_CODEC_ID_AAC);
    if (codec == nullptr) return nullptr;
    CodecContextPtr context(av->allocContext(codec));
    if (!context) return nullptr;
    context->sample_rate = static_cast<int>(sampleRate);
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av->channelLayoutDefault(&context->ch_layout, static_cast<int>(channels));
    // The total rate, so the default of 64000 per channel becomes 128000 for stereo.
    context->bit_rate = static_cast<int64_t>(config.bitRatePerChannel) * channels;
    context->profile = FF_PROFILE_AAC_LOW;
    if (av->open(context.get(), codec, nullptr) < 0) return nullptr;
    if (static_cast<uint32_t>(context->frame_size) != kFrameSamples) return nullptr;
    return context;
}

// Writes the waiting packet with its header; bytes written, 0 for none, -1 on failure.
int32_t TakePacket(AacEncState& s, uint8_t* out, uint32_t outSize) {
    // EAGAIN means the encoder still needs input, as during its start-up delay, and EOF means a
    // drain has emptied it; both return 0.
    const int rc = AvCodec()->receivePacket(s.context.get(), s.packet.get());
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
    if (rc < 0) return -1;
    const uint32_t payload = static_cast<uint32_t>(s.packet->size);
    const bool adts = s.config.outputFormat == kOutputAdts;
    const uint32_t total = payload + (adts ? kAdtsHeaderBytes : 0);
    int32_t result = -1;
    if (total <= outSize) {
        uint8_t* body = out;
        if (adts) {
            if (WriteAdtsHeader(out, s.config.mpegVersion == kMpeg2, static_cast<uint32_t>(s.config.objectType),
                                s.sampleRate, s.channels, payload))
                body += kAdtsHeaderBytes;
            else
                body = nullptr;
        }
        if (body != nullptr) {
            std::memcpy(body, s.packet->data, payload);
            result = static_cast<int32_t>(total);
        }
    }
    // The packet is released on every path after a successful receive, so a frame that did not fit
    // is not offered again.
    AvCodec()->packetUnref(s.packet.get());
    return result;
}

}  // namespace

AacEncHandle AacEncOpen(uint32_t sampleRate, uint32_t channels, uint32_t* inputSamples, uint32_t* maxOutputBytes) {
    // Only mono or stereo at a rate ADTS can index: 48000 and 22050 pass, 50000 does not.
    if (channels == 0 || channels > 2 || AdtsFrequencyIndex(sampleRate) < 0) return nullptr;
    const AvCodecLibrary* av = AvCodec();
    if (av == nullptr) return nullptr;
    auto state = std::make_unique<AacEncState>();
    state->sampleRate = sampleRate;
    state->channels = channels;
    state->context = OpenCodec(sampleRate, channels, state->config);
    state->frame.reset(av->frameAlloc());
    state->packet.reset(av->packetAlloc());
    // Returning here lets the unique_ptr free whatever was already made.
    if (!state->context || !state->frame || !state->packet) return nullptr;
    if (inputSamples != nullptr) *inputSamples = kFrameSamples * channels;
    if (maxOutputBytes != nullptr) *maxOutputBytes = kMaxRawBytesPerChannel * channels + kAdtsHeaderBytes;
    return state.release();
}

AacEncConfig* AacEncGetCurrentConfiguration(AacEncHandle handle) {
    return handle != nullptr ? &handle->config : nullptr;
}

int32_t AacEncSetConfiguration(AacEncHandle handle, const AacEncConfig* config) {
    if (handle == nullptr || config == nullptr || handle->draining) return 0;
    // The new context opens before it replaces the old one, so a refused configuration leaves the
    // running encoder as it was; an accepted one drops any frames the old context still held.
    CodecContextPtr context = OpenCodec(handle->sampleRate, handle->channels, *config);
    if (!context) return 0;
    handle->context = std::move(context);
    handle->config = *config;
    return 1;
}

int32_t AacEncEncode(AacEncHandle handle, const int16_t* samples, uint32_t sampleCount, uint8_t* out, uint32_t outSize) {
    if (handle == nullptr || out == nullptr) return -1;
    AacEncState& s = *handle;
    const AvCodecLibrary* av = AvCodec();
    // The first zero-count call sends the null frame that starts the drain. Each later call
    // returns one delayed packet, and 0 once the encoder reports EOF.
    if (sampleCount == 0) {
        if (!s.draining) {
            if (av->sendFrame(s.context.get(), nullptr) < 0) return -1;
            s.draining = true;
        }
        return TakePacket(s, out, outSize);
    }
    if (s.draining || samples == nullptr || sampleCount > kFrameSamples * s.channels) return -1;
    AVFrame* frame = s.frame.get();
    // Dropping the previous buffer first lets frameGetBuffer allocate a fresh one.
    av->frameUnref(frame);
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = static_cast<int>(s.sampleRate);
    // Always a full frame: stereo with sampleCount 1000 gives perChannel 500, so 524 zeros follow
    // in each plane.
    frame->nb_samples = static_cast<int>(kFrameSamples);
    if (av->channelLayoutCopy(&frame->ch_layout, &s.context->ch_layout) < 0 || av->frameGetBuffer(frame, 0) < 0)
        return -1;
    const uint32_t perChannel = sampleCount / s.channels;
    for (uint32_t c = 0; c < s.channels; ++c) {
        // Deinterleaves and scales: -32768 becomes -1.0 and 16384 becomes 0.5.
        auto* plane = reinterpret_cast<float*>(frame->extended_data[c]);
        for (uint32_t i = 0; i < kFrameSamples; ++i)
            plane[i] = i < perChannel ? static_cast<float>(samples[i * s.channels + c]) / 32768.0f : 0.0f;
    }
    if (av->sendFrame(s.context.get(), frame) < 0) return -1;
    return TakePacket(s, out, outSize);
}

uint32_t AacEncDelaySamples(AacEncHandle handle) {
    // 0 without a handle or context.
    return handle != nullptr && handle->context ? static_cast<uint32_t>(handle->context->initial_padding) : 0;
}

int32_t AacEncClose(AacEncHandle handle) {
    if (handle == nullptr) return 0;
    delete handle;
    return 1;
}

}  // namespace aac
