// Copy-back decoding of a 1080p stream through VIDRAK_DecodeFrame beside libavcodec decoding the
// same stream into I420, in one run; and the start-code search against memchr.
#include <benchmark/benchmark.h>

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "H264Fixtures.h"
#include "H264Parser.h"
#include "vidrak/vidrak.h"

using namespace vidrak_test;

namespace {

const std::vector<Bytes>& Units() {
    static const std::vector<Bytes> units =
        SplitAccessUnits(EncodeStream(1920, 1080, 60, "--profile main --bframes 0 --ref 1 --weightp 0 --keyint 30"));
    return units;
}

void VidrakCopyBack(benchmark::State& state) {
    CVidrakCreateParam param{0, 1920, 1080, VIDRAK_CODEC_H264, 0};
    VIDRAK_HANDLE handle = nullptr;
    if (VIDRAK_Create(&param, &handle) != 0) {
        state.SkipWithError("VIDRAK_Create failed");
        return;
    }
    Bytes y(1920 * 1080), u(960 * 540), v(960 * 540);
    size_t frames = 0;
    for (auto _ : state) {
        for (const Bytes& unit : Units()) {
            CVidrakFrameIn in{y.data(), u.data(), v.data(), {}, unit.data(), int32_t(unit.size())};
            CVidrakFrameOut out{};
            VIDRAK_DecodeFrame(handle, &in, &out);
            frames += out.ready;
        }
    }
    VIDRAK_Destroy(handle);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void LibavcodecI420(benchmark::State& state) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    Bytes y(1920 * 1080), u(960 * 540), v(960 * 540);
    size_t frames = 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (auto _ : state) {
        AVCodecContext* context = avcodec_alloc_context3(codec);
        context->thread_count = 1;  // as the software decoder behind the stand-in
        avcodec_open2(context, codec, nullptr);
        auto drain = [&] {
            while (avcodec_receive_frame(context, frame) == 0) {
                for (int r = 0; r < 1080; ++r) std::memcpy(&y[size_t(r) * 1920], frame->data[0] + r * frame->linesize[0], 1920);
                for (int r = 0; r < 540; ++r) {
                    std::memcpy(&u[size_t(r) * 960], frame->data[1] + r * frame->linesize[1], 960);
                    std::memcpy(&v[size_t(r) * 960], frame->data[2] + r * frame->linesize[2], 960);
                }
                ++frames;
                av_frame_unref(frame);
            }
        };
        for (const Bytes& unit : Units()) {
            av_new_packet(packet, int(unit.size()));
            std::memcpy(packet->data, unit.data(), unit.size());
            avcodec_send_packet(context, packet);
            av_packet_unref(packet);
            drain();
        }
        avcodec_send_packet(context, nullptr);
        drain();
        avcodec_free_context(&context);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

Bytes SearchBytes() {
    Bytes all;
    for (const Bytes& unit : Units()) all.insert(all.end(), unit.begin(), unit.end());
    return all;
}

void StartCodeSearch(benchmark::State& state) {
    Bytes bytes = SearchBytes();
    size_t found = 0;
    for (auto _ : state) {
        const uint8_t* end = bytes.data() + bytes.size();
        for (const uint8_t* p = bytes.data(); (p = vidrak::FindStartCode(p, end)) != end; p += 3) ++found;
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void MemchrSearch(benchmark::State& state) {
    Bytes bytes = SearchBytes();
    size_t found = 0;
    for (auto _ : state) {
        const uint8_t* end = bytes.data() + bytes.size();
        for (const uint8_t* p = bytes.data(); p < end;) {
            const void* hit = std::memchr(p, 1, size_t(end - p));
            if (!hit) break;
            ++found;
            p = static_cast<const uint8_t*>(hit) + 1;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

}  // namespace

BENCHMARK(VidrakCopyBack)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LibavcodecI420)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StartCodeSearch);
BENCHMARK(MemchrSearch);
