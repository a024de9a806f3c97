// Logins per second and round trips per second ("magicBox.getDeviceType") against the device
// emulator and against a minimal answering peer, from one thread and from eight threads on
// eight devices. The emulator is Python and bounds its figures; the minimal peer shows the
// SDK's own cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <vector>

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "core/Manager.h"
#include "MinimalPeer.h"
#include "magicBox/ReqMagicBoxGetDeviceType.h"
#include "quenbry/quenbry.h"
#include "support/DeviceEmulator.h"

namespace {

constexpr int kDevices = 8;

struct Peers {
    Peers() : emulator(testsupport::DeviceEmulator::Options{"", kDevices}) {
        QB_Startup(0);
        for (int i = 0; i < kDevices; ++i) minimal.push_back(std::make_unique<MinimalPeer>());
    }
    ~Peers() { QB_Cleanup(); }
    uint16_t Port(bool useEmulator, int device) const {
        return useEmulator ? emulator.Port(device) : minimal[device]->Port();
    }
    testsupport::DeviceEmulator emulator;
    std::vector<std::unique_ptr<MinimalPeer>> minimal;
};

Peers& SharedPeers() {
    static Peers peers;
    return peers;
}

QB_HANDLE LoginTo(uint16_t port) {
    QB_DeviceLoginParam param{};
    param.dwSize = sizeof(param);
    param.szAddress = "127.0.0.1";
    param.nPort = port;
    param.szUserName = "admin";
    param.szPassword = "admin123";
    param.bNoProbe = 1;
    QB_DeviceLoginResult result{};
    result.dwSize = sizeof(result);
    return QB_Login(&param, &result);
}

// arg 0: 1 the emulator, 0 the minimal peer. Logout (with its grace time) is not timed.
void BM_Login(benchmark::State& state) {
    const bool useEmulator = state.range(0) != 0;
    Peers& peers = SharedPeers();
    const int device = state.thread_index() % kDevices;
    uint16_t port = peers.Port(useEmulator, device);
    if (useEmulator) port = peers.emulator.LoginPort(device);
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
}

void BM_RoundTrip(benchmark::State& state) {
    const bool useEmulator = state.range(0) != 0;
    Peers& peers = SharedPeers();
    const int device = state.thread_index() % kDevices;
    const uint16_t port = useEmulator ? peers.emulator.LoginPort(device) : peers.Port(false, device);
    QB_HANDLE handle = LoginTo(port);
    CDeviceFunMdl* devices = GetManager().DeviceModule();
    CDevice* target = nullptr;
    if (!handle || devices->CheckDevice(handle, 1, &target) != 0) {
        state.SkipWithError("login failed");
        return;
    }
    int64_t done = 0;
    for (auto _ : state) {
        CReqMagicBoxGetDeviceType request;
        request.SetEnvelope({target->SessionId(), GetManager().NextRequestId(), 0});
        if (devices->SendRequestAndWait(target, &request, 5000) != 0) {
            state.SkipWithError("request failed");
            break;
        }
        ++done;
    }
    devices->ReleaseDevice(target);
    QB_Logout(handle);
    state.counters["round trips/s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Login)->ArgName("emulator")->Arg(1)->Arg(0)->Threads(1)->Threads(8)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_RoundTrip)->ArgName("emulator")->Arg(1)->Arg(0)->Threads(1)->Threads(8)->UseRealTime()->MinTime(1.0);
