// Logins per second and round trips ("magicBox.getDeviceType") against the device emulator and
// against a minimal answering peer, and the SDK's round trips next to blocking-socket clients
// that send the same request bytes to the same peer, measured in the same run. The emulator is
// Python and bounds its figures; the minimal peer shows the SDK's own cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "BenchClients.h"
#include "core/Manager.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "magicBox/ReqMagicBoxGetDeviceType.h"
#include "MinimalPeer.h"
#include "quenbry/quenbry.h"
#include "support/DeviceEmulator.h"

namespace {

constexpr int kDevices = 8;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Peers {
    Peers() : emulator(testsupport::DeviceEmulator::Options{"", kDevices}) {
        QB_Startup(0);
        for (int i = 0; i < kDevices; ++i) minimal.push_back(std::make_unique<MinimalPeer>());
    }
    ~Peers() { QB_Cleanup(); }
    uint16_t Port(bool useEmulator, int device) const {
        return useEmulator ? emulator.LoginPort(device) : minimal[device]->Port();
    }
    testsupport::DeviceEmulator emulator;
    std::vector<std::unique_ptr<MinimalPeer>> minimal;
};

Peers& SharedPeers() {
    static Peers peers;
    return peers;
}

// A logged-in device for the SDK side of a round-trip comparison.
class SdkSession {
public:
    explicit SdkSession(uint16_t port) : m_handle(LoginTo(port)) {
        if (!m_handle || Devices()->Registry()->CheckDevice(m_handle, 1, &m_device) != 0) m_device = nullptr;
    }
    ~SdkSession() {
        if (m_device) Devices()->Registry()->ReleaseDevice(m_device);
        if (m_handle) QB_Logout(m_handle);
    }
    bool Ok() const { return m_device != nullptr; }
    bool RoundTrip() {
        CReqMagicBoxGetDeviceType request;
        request.SetEnvelope({m_device->SessionId(), GetManager().NextRequestId(), 0});
        return Devices()->Dispatch()->SendRequestAndWait(m_device, &request, 5000) == 0;
    }

private:
    static CDeviceFunMdl* Devices() { return GetManager().DeviceModule(); }
    QB_HANDLE m_handle;
    CDevice* m_device = nullptr;
};

// arg 0: 1 the emulator, 0 the minimal peer. Logout (with its grace time) is not timed.
void BM_Login(benchmark::State& state) {
    const bool useEmulator = state.range(0) != 0;
    const uint16_t port = SharedPeers().Port(useEmulator, state.thread_index() % kDevices);
    std::vector<QB_HANDLE> handles;
    for (auto _ : state) {
        QB_HANDLE handle = LoginTo(port);
        if (!handle) {
            state.SkipWithError("login failed");
            break;
        }
        handles.push_back(handle);
    }
    // The timed loop has ended here.
    for (QB_HANDLE handle : handles) QB_Logout(handle);
    state.counters["logins/s"] = benchmark::Counter(static_cast<double>(handles.size()), benchmark::Counter::kIsRate);
    // Counters add up over the threads: the goal is given once.
    if (!useEmulator && state.threads() == 8) state.counters["goal_logins/s"] = state.thread_index() == 0 ? 1000 : 0;
}

void BM_RoundTrip(benchmark::State& state) {
    const bool useEmulator = state.range(0) != 0;
    SdkSession session(SharedPeers().Port(useEmulator, state.thread_index() % kDevices));
    if (!session.Ok()) {
        state.SkipWithError("login failed");
        return;
    }
    int64_t done = 0;
    for (auto _ : state) {
        if (!session.RoundTrip()) {
            state.SkipWithError("request failed");
            break;
        }
        ++done;
    }
    state.counters["round trips/s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}

// One SDK round trip and one blocking-client round trip per iteration, on the same minimal
// peer: ratio = SDK time / blocking time (goal at most 1.5).
void BM_RoundTripVsBlocking(benchmark::State& state) {
    const uint16_t port = SharedPeers().Port(false, 0);
    SdkSession session(port);
    BlockingClient blocking(port);
    const std::string request = DeviceTypeRequestBytes(7);
    if (!session.Ok()) {
        state.SkipWithError("login failed");
        return;
    }
    Clock::duration sdk{}, anchor{};
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!session.RoundTrip()) {
            state.SkipWithError("request failed");
            break;
        }
        const auto middle = Clock::now();
        if (!blocking.RoundTrip(request)) {
            state.SkipWithError("blocking round trip failed");
            break;
        }
        sdk += middle - start;
        anchor += Clock::now() - middle;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sdk_us"] = Seconds(sdk) / n * 1e6;
    state.counters["blocking_us"] = Seconds(anchor) / n * 1e6;
    state.counters["ratio"] = Seconds(sdk) / Seconds(anchor);
    state.counters["goal_max"] = 1.5;
}

// Round trips per second of 8 threads on 8 devices through the SDK, then of 8 blocking clients
// on the same 8 peers, each for the same number of trips: ratio = SDK rate / blocking rate
// (goal at least 0.5).
void BM_EightDevicesVsBlocking(benchmark::State& state) {
    constexpr int kTrips = 2000;
    Peers& peers = SharedPeers();
    std::vector<std::unique_ptr<SdkSession>> sessions;
    std::vector<std::unique_ptr<BlockingClient>> clients;
    for (int i = 0; i < kDevices; ++i) {
        sessions.push_back(std::make_unique<SdkSession>(peers.Port(false, i)));
        clients.push_back(std::make_unique<BlockingClient>(peers.Port(false, i)));
        if (!sessions.back()->Ok()) {
            state.SkipWithError("login failed");
            return;
        }
    }
    const std::string request = DeviceTypeRequestBytes(7);
    auto onEight = [&](auto trip) {
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < kDevices; ++i)
            threads.emplace_back([&, i] {
                for (int k = 0; k < kTrips; ++k) trip(i);
            });
        for (auto& t : threads) t.join();
        return Clock::now() - start;
    };
    Clock::duration sdk{}, anchor{};
    for (auto _ : state) {
        sdk += onEight([&](int i) { sessions[i]->RoundTrip(); });
        anchor += onEight([&](int i) { clients[i]->RoundTrip(request); });
    }
    const double trips = static_cast<double>(state.iterations()) * kTrips * kDevices;
    state.counters["sdk_trips/s"] = trips / Seconds(sdk);
    state.counters["blocking_trips/s"] = trips / Seconds(anchor);
    state.counters["ratio"] = Seconds(anchor) / Seconds(sdk);
    state.counters["goal_min"] = 0.5;
}

}  // namespace

BENCHMARK(BM_Login)->ArgName("emulator")->Arg(1)->Arg(0)->Threads(1)->Threads(8)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_RoundTrip)->ArgName("emulator")->Arg(1)->Arg(0)->Threads(1)->Threads(8)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_RoundTripVsBlocking)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_EightDevicesVsBlocking)->UseRealTime()->Iterations(3);
