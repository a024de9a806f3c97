// Copy-back decoding of a 1080p stream through VIDRAK_DecodeFrame beside libavcodec decoding the
// same stream into I420, in one run; and the start-code search against memchr.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "H264Fixtures.h"
#include "H264Parser.h"
#include "ProcessFigures.h"
#include "vidrak/vidrak.h"

using namespace vidrak_test;

namespace {

// Encodes the 1920x1080 test stream once, on the first call, in a function-local static and keeps
// its access units. Every later call returns the same vector, so both decoders and both searches
// see identical input.
const std::vector<Bytes>& Units() {
    static const std::vector<Bytes> units =
        SplitAccessUnits(EncodeStream(1920, 1080, 60, "--profile main --bframes 0 --ref 1 --weightp 0 --keyint 30"));
    return units;
}

struct Planes {
    // One I420 picture: full-size luma at 1920x1080 and two chroma planes at half width and
    // height, 960x540. Every decoded picture is written into these same buffers.
    Bytes y = Bytes(1920 * 1080), u = Bytes(960 * 540), v = Bytes(960 * 540);
};

// The pictures VIDRAK_DecodeFrame gave back for the whole stream.
size_t DecodeWithVidrak(VIDRAK_HANDLE handle, Planes& planes) {
    size_t frames = 0;
    for (const Bytes& unit : Units()) {
        CVidrakFrameIn in{planes.y.data(), planes.u.data(), planes.v.data(), {}, unit.data(), int32_t(unit.size())};
        CVidrakFrameOut out{};
        // Each access unit goes in with the three plane pointers as targets, and out.ready is
        // summed into the picture count for the pass.
        VIDRAK_DecodeFrame(handle, &in, &out);
        frames += out.ready;
    }
    return frames;
}

// The same with a fresh single-threaded libavcodec decoder, each picture copied out as I420.
size_t DecodeWithLibavcodec(Planes& planes) {
    // A new context is built and freed on every call, so each timed pass includes opening the
    // decoder.
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->thread_count = 1;  // as the software decoder behind the stand-in
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    size_t frames = 0;
    // Pulls every picture the decoder has ready; a nonzero result from avcodec_receive_frame ends
    // the loop. Rows are copied one at a time because linesize can be wider than the visible
    // width, so a plane is not one contiguous block.
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            for (int r = 0; r < 1080; ++r) std::memcpy(&planes.y[size_t(r) * 1920], frame->data[0] + r * frame->linesize[0], 1920);
            for (int r = 0; r < 540; ++r) {
                std::memcpy(&planes.u[size_t(r) * 960], frame->data[1] + r * frame->linesize[1], 960);
                std::memcpy(&planes.v[size_t(r) * 960], frame->data[2] + r * frame->linesize[2], 960);
            }
            ++frames;
            av_frame_unref(frame);
        }
    };
    for (const Bytes& unit : Units()) {
        // The unit is copied into a fresh packet, sent, and the packet is released before
        // draining.
        av_new_packet(packet, int(unit.size()));
        std::memcpy(packet->data, unit.data(), unit.size());
        avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        drain();
    }
    // A null packet signals end of stream, so the last drain also yields pictures the decoder was
    // still holding.
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return frames;
}

VIDRAK_HANDLE CreateFullHd() {
    // VIDRAK_Create reports success as 0. Any other result gives a null handle, which callers turn
    // into a skipped run.
    CVidrakCreateParam param{0, 1920, 1080, VIDRAK_CODEC_H264, 0};
    VIDRAK_HANDLE handle = nullptr;
    return VIDRAK_Create(&param, &handle) == 0 ? handle : nullptr;
}

void VidrakCopyBack(benchmark::State& state) {
    Units();  // the stream is encoded before the clock starts
    VIDRAK_HANDLE handle = CreateFullHd();
    if (!handle) {
        state.SkipWithError("VIDRAK_Create failed");
        return;
    }
    Planes planes;
    size_t frames = 0;
    for (auto _ : state) frames += DecodeWithVidrak(handle, planes);
    VIDRAK_Destroy(handle);
    // frames adds up across iterations; kIsRate divides it by the measured time, giving pictures
    // per second.
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void LibavcodecI420(benchmark::State& state) {
    Units();
    Planes planes;
    size_t frames = 0;
    for (auto _ : state) frames += DecodeWithLibavcodec(planes);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

// Takes a copy, so sorting leaves the caller's vector alone. An odd count returns the middle
// element and an even count the mean of the two middle ones: {1, 3, 4, 8} gives 3.5. The caller
// returns before calling this if no ratios were collected.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The speed ratio asked of the decoder: each iteration decodes the stream once with each
// decoder, in alternating order so that a change of the machine's load falls on both, and the
// ratios are the medians over the iterations (above 1: the decoder is faster than libavcodec).
// "wall_ratio" compares elapsed time, "cpu_ratio" the CPU time of the whole process (the
// read-back's worker threads included); "load" is the one-minute load average at the end.
void VidrakAgainstLibavcodec(benchmark::State& state) {
    Units();
    VIDRAK_HANDLE handle = CreateFullHd();
    if (!handle) {
        state.SkipWithError("VIDRAK_Create failed");
        return;
    }
    Planes planes;
    std::vector<double> wallRatios, cpuRatios, vidrakFps, libavFps;
    struct Cost {
        double wall, cpu;
    };
    // Reads wall clock and process CPU seconds before and after one decode pass, and returns the
    // frame count with both differences.
    auto measure = [](auto&& decode) {
        auto start = std::chrono::steady_clock::now();
        double cpu = benchfigures::CpuSeconds();
        size_t frames = decode();
        Cost cost{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  benchfigures::CpuSeconds() - cpu};
        return std::make_pair(frames, cost);
    };
    bool vidrakFirst = true;
    for (auto _ : state) {
        std::pair<size_t, Cost> vidrak, libav;
        auto runVidrak = [&] { vidrak = measure([&] { return DecodeWithVidrak(handle, planes); }); };
        auto runLibav = [&] { libav = measure([&] { return DecodeWithLibavcodec(planes); }); };
        if (vidrakFirst) {
            runVidrak();
            runLibav();
        } else {
            runLibav();
            runVidrak();
        }
        // The order flips each iteration, so over 9 iterations vidrak runs first five times and
        // second four times.
        vidrakFirst = !vidrakFirst;
        // Each decoder must give one picture per access unit. Otherwise the run is marked as an
        // error and no more ratios are collected.
        if (vidrak.first != Units().size() || libav.first != Units().size()) {
            state.SkipWithError("a decoder lost pictures");
            break;
        }
        // libav divided by vidrak, so above 1 means vidrak took less: 2.0 s against 1.6 s gives
        // 1.25.
        wallRatios.push_back(libav.second.wall / vidrak.second.wall);
        cpuRatios.push_back(libav.second.cpu / vidrak.second.cpu);
        vidrakFps.push_back(double(vidrak.first) / vidrak.second.wall);
        libavFps.push_back(double(libav.first) / libav.second.wall);
    }
    VIDRAK_Destroy(handle);
    if (wallRatios.empty()) return;
    double load = 0;
    // Only the one-minute average is requested; if getloadavg fails, load stays 0.
    getloadavg(&load, 1);
    state.counters["wall_ratio"] = Median(wallRatios);
    state.counters["cpu_ratio"] = Median(cpuRatios);
    state.counters["vidrak_fps"] = Median(vidrakFps);
    state.counters["libav_fps"] = Median(libavFps);
    state.counters["load"] = load;
}

// All access units joined end to end, the same bytes for both search benchmarks.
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
        // FindStartCode returns end when no match is left. found keeps growing across iterations,
        // and DoNotOptimize keeps the search from being discarded.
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
            // This baseline looks for every byte of value 1, with no check of the bytes around it,
            // and resumes one byte after each hit.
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

// Fixed iteration counts, because each iteration decodes the whole stream. Nine comparison
// iterations give an odd number of ratios when none is skipped, so Median picks a single middle
// value.
BENCHMARK(VidrakCopyBack)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LibavcodecI420)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(VidrakAgainstLibavcodec)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(StartCodeSearch);
BENCHMARK(MemchrSearch);
