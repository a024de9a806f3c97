// The receive path of a device connection without the socket: received blocks appended to the
// reassembly buffer, cut into packets, each routed (the route decided from the header and JSON,
// then the pending request looked up and the answer reassembled), against memcpy of the same
// bytes in the same block sizes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/Device.h"
#include "device/PacketRoute.h"
#include "wire/TNIPHeader.h"
#include "Net/TcpPacketReceiver.h"
#include "Net/TcpSocket.h"
#include "wire/TnipAnswerAssembler.h"

namespace {

constexpr size_t kReadSize = 65536;  // what one receive of the engine delivers at most
constexpr size_t kStreamBytes = 8 * 1024 * 1024;

// Requests waiting for answers at once: one per caller thread or asynchronous operation; a
// device never has thousands waiting.
constexpr uint32_t kWaiting = 64;

// Single-packet answers of `bodyLength` bytes: {"id":n,"result":true,"params":{"text":"xxx..."}},
// their ids going round 1 to kWaiting (each answer's request is followed by the caller's next one,
// which the device layer registers like the first; here it keeps the id, so the route finds it).
std::vector<uint8_t> MakeStream(size_t bodyLength) {
    std::vector<uint8_t> stream;
    for (uint32_t n = 0; stream.size() < kStreamBytes; ++n) {
        const uint32_t id = 1 + n % kWaiting;
        std::string body = "{\"id\":" + std::to_string(id) + ",\"result\":true,\"params\":{\"text\":\"";
        const std::string tail = "\"}}";
        body.append(bodyLength - body.size() - tail.size(), 'x');
        body += tail;
        TNIPHeader h = MakeTnipHeader(77, id, static_cast<uint32_t>(body.size()));
        uint8_t header[32];
        StoreTnipHeader(h, header);
        stream.insert(stream.end(), header, header + 32);
        stream.insert(stream.end(), body.begin(), body.end());
    }
    return stream;
}

// The waiting requests as the device's request map holds them, registered before the timing
// (registering is the callers' work, not the receive path's). An answer's first packet starts
// its request's answer afresh, as a new request's would.
struct Router {
    std::multimap<uint32_t, std::unique_ptr<CTnipAnswerAssembler>> waiting;
    uint64_t complete = 0;

    Router() {
        for (uint32_t id = 1; id <= kWaiting; ++id) waiting.emplace(id, std::make_unique<CTnipAnswerAssembler>(2));
    }
    void Route(const uint8_t* packet, uint32_t length) {
        const PacketRoute route = ClassifyPacket(packet, length);
        if (route.kind != PacketRouteKind::ByRequestId) return;
        auto it = waiting.find(route.key);
        if (it != waiting.end() && it->second->Add(packet, length) == CTnipAnswerAssembler::Status::Complete)
            ++complete;
    }
};

int32_t RouteToRouter(const uint8_t* packet, uint32_t length, void* router) {
    static_cast<Router*>(router)->Route(packet, length);
    return 1;
}

// A connection's receiving half, routing into `router`, as the device session sets it up.
struct Connection {
    explicit Connection(Router& router) {
        receiver.SetRecvBuffer(256000);
        receiver.SetCallbacks(nullptr, nullptr, RouteToRouter, nullptr, &router);
    }
    CTcpPacketReceiver receiver;
};

// Through the connection's receiving half as the engine drives it (OnData per received block,
// OnPoll per packet, with its locks and callbacks): one pass over the stream, on a connection
// that lives across passes as a device's does.
void CutAndRouteOnce(const std::vector<uint8_t>& stream, std::vector<uint8_t>& scratch, CTcpPacketReceiver& receiver) {
    for (size_t at = 0; at < stream.size(); at += kReadSize) {
        receiver.OnData(stream.data() + at, static_cast<int32_t>(std::min(kReadSize, stream.size() - at)));
        while (receiver.OnPoll(scratch.data(), kPollBufferSize) == 0) {
        }
    }
    benchmark::ClobberMemory();
}

void CutAndRoute(benchmark::State& state, size_t bodyLength) {
    const std::vector<uint8_t> stream = MakeStream(bodyLength);
    std::vector<uint8_t> scratch(kPollBufferSize);
    Router router;
    Connection connection(router);
    for (auto _ : state) CutAndRouteOnce(stream, scratch, connection.receiver);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    // Every packet of the stream completes a waiting request, or the figure means nothing.
    state.counters["answers_per_pass"] = static_cast<double>(router.complete) / static_cast<double>(state.iterations());
}

// The same bytes copied twice (into the buffer, then out per packet), as the cut path copies
// them: one pass.
void MemcpyTwiceOnce(const std::vector<uint8_t>& stream, std::vector<uint8_t>& buffer, std::vector<uint8_t>& scratch,
                     size_t packet) {
    for (size_t at = 0; at < stream.size(); at += kReadSize) {
        const size_t n = std::min(kReadSize, stream.size() - at);
        std::memcpy(buffer.data(), stream.data() + at, n);
        for (size_t p = 0; p + packet <= n; p += packet) std::memcpy(scratch.data(), buffer.data() + p, packet);
        benchmark::ClobberMemory();
    }
}

void MemcpyOnly(benchmark::State& state, size_t bodyLength) {
    const std::vector<uint8_t> stream = MakeStream(bodyLength);
    std::vector<uint8_t> buffer(256000);
    std::vector<uint8_t> scratch(kPollBufferSize);
    for (auto _ : state) MemcpyTwiceOnce(stream, buffer, scratch, bodyLength + 32);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

// 200-byte answers cut and routed against the same bytes copied as the cut path copies them
// (twice) and against one plain memcpy of the stream, all in the same iteration: the ratios
// are throughput over the anchor's throughput (goal at least 0.2 against memcpy).
void CutAndRouteVsMemcpy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr size_t kBody = 200;
    const std::vector<uint8_t> stream = MakeStream(kBody);
    std::vector<uint8_t> scratch(kPollBufferSize);
    std::vector<uint8_t> buffer(256000);
    std::vector<uint8_t> copy(stream.size());
    Router router;
    Connection connection(router);
    Clock::duration cut{}, twice{}, once{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CutAndRouteOnce(stream, scratch, connection.receiver);
        const auto t1 = Clock::now();
        MemcpyTwiceOnce(stream, buffer, scratch, kBody + 32);
        const auto t2 = Clock::now();
        std::memcpy(copy.data(), stream.data(), stream.size());
        benchmark::ClobberMemory();
        cut += t1 - t0;
        twice += t2 - t1;
        once += Clock::now() - t2;
    }
    const double bytes = static_cast<double>(state.iterations() * stream.size());
    auto gbps = [&](Clock::duration d) { return bytes / std::chrono::duration<double>(d).count() / 1e9; };
    state.counters["cut_GB/s"] = gbps(cut);
    state.counters["memcpy_twice_GB/s"] = gbps(twice);
    state.counters["memcpy_GB/s"] = gbps(once);
    state.counters["ratio_vs_memcpy_twice"] = gbps(cut) / gbps(twice);
    state.counters["ratio_vs_memcpy"] = gbps(cut) / gbps(once);
    state.counters["goal_min"] = 0.2;
    state.counters["answers_per_pass"] = static_cast<double>(router.complete) / static_cast<double>(state.iterations());
}

// A plain memcpy of the stream, once.
void MemcpyOnce(benchmark::State& state) {
    const std::vector<uint8_t> stream = MakeStream(32768);
    std::vector<uint8_t> copy(stream.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), stream.data(), stream.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

// What an idle connected session holds: the session and socket objects and the reassembly
// memory after a login-sized exchange (a few short answers). The connection holds no receive
// buffer of its own (a receive reads into the completion worker's), and the request, callback
// and subscription maps are empty. The allocator's figure over 1,000 real sessions is in
// bench_session_scale.
void IdleSessionMemory(benchmark::State& state) {
    const std::vector<uint8_t> answers = MakeStream(400);
    std::vector<uint8_t> scratch(kPollBufferSize);
    size_t allocated = 0;
    for (auto _ : state) {
        CTcpPacketReceiver receiver;
        receiver.SetRecvBuffer(256000);
        receiver.OnData(answers.data(), 432 * 8);
        while (receiver.OnPoll(scratch.data(), kPollBufferSize) == 0) {
        }
        allocated = receiver.BufferedBytesAllocated();
    }
    state.counters["device_object_bytes"] = static_cast<double>(sizeof(CDevice));
    state.counters["socket_object_bytes"] = static_cast<double>(sizeof(CTcpSocket));
    state.counters["reassembly_buffer_bytes"] = static_cast<double>(allocated);
    state.counters["total_bytes"] = static_cast<double>(sizeof(CDevice) + sizeof(CTcpSocket) + allocated);
}

}  // namespace

BENCHMARK_CAPTURE(CutAndRoute, packets_32k, 32768)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemcpyOnly, packets_32k, 32768)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CutAndRoute, answers_200, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemcpyOnly, answers_200, 200)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(CutAndRouteVsMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleSessionMemory);
