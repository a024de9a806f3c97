// A 1080p30 stream from GStreamer's RTSP server into QB_RealPlay with a data callback only, side
// by side with GStreamer's own client (rtspsrc ! rtph264depay ! fakesink) on the same server:
// frames per second and CPU time per frame of each.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

#include "quenbry/quenbry.h"
#include "support/DeviceEmulator.h"
#include "support/PeerProcess.h"

namespace {

constexpr int kSeconds = 10;

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::atomic<long> g_frames{0};
int32_t OnData(void*, const uint8_t*, int32_t, int32_t, void*) {
    ++g_frames;
    return 0;
}

}  // namespace

int main() {
    testsupport::PeerProcess server("rtsp/gst_rtsp_peer.py", {"--width", "1920", "--height", "1080", "--fps", "30",
                                                              "--bitrate", "4000", "--user", "admin", "--password",
                                                              "admin123"});
    const std::string url = "rtsp://127.0.0.1:" + std::to_string(server.Port()) + "/cam/realmonitor?channel=1&subtype=0";
    testsupport::DeviceEmulator emulator;
    QB_Startup(2);
    QB_DeviceLoginParam login{};
    login.dwSize = sizeof login;
    login.szAddress = "127.0.0.1";
    login.nPort = emulator.Port();
    login.szUserName = "admin";
    login.szPassword = "admin123";
    QB_DeviceLoginResult result{};
    result.dwSize = sizeof result;
    QB_HANDLE device = QB_Login(&login, &result);
    if (device == nullptr) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }
    QB_PlayUrlRecord record{sizeof record, {}};
    std::snprintf(record.szUrl, sizeof record.szUrl, "%s", url.c_str());
    QB_RealPlayParam param{};
    param.dwSize = sizeof param;
    param.pUrl = &record;
    param.pfnData = OnData;
    QB_HANDLE play = QB_RealPlay(device, &param, nullptr);
    if (play == nullptr) {
        std::fprintf(stderr, "live view failed: %x\n", QB_GetLastError());
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // past the first key frame
    const long frames0 = g_frames;
    const double cpu0 = CpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    const long frames = g_frames - frames0;
    const double cpu = CpuSeconds() - cpu0;
    QB_StopRealPlay(play);
    // What the logged-in SDK spends without the stream over as long a time, for comparison.
    const double idle0 = CpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    const double idlePerSecond = (CpuSeconds() - idle0) / kSeconds;
    QB_Logout(device);
    QB_Cleanup();

    std::string line;
    {
        testsupport::PeerProcess client("rtsp/gst_rtsp_client.py", {url, std::to_string(kSeconds), "admin", "admin123"});
        line = client.ReadLine((kSeconds + 10) * 1000);
    }
    long gstFrames = 0;
    double gstCpu = 0;
    std::istringstream in(line);
    std::string word;
    in >> word >> gstFrames >> gstCpu;

    std::printf("live view 1080p30 over %d s\n", kSeconds);
    std::printf("  QB_RealPlay : %6.2f frames/s (expected 30), %8.1f us CPU per frame\n",
                static_cast<double>(frames) / kSeconds, frames ? cpu * 1e6 / static_cast<double>(frames) : 0.0);
    std::printf("  (the logged-in SDK alone spends %.1f us CPU per second; the stream itself %.1f us per frame)\n",
                idlePerSecond * 1e6,
                frames ? (cpu - idlePerSecond * kSeconds) * 1e6 / static_cast<double>(frames) : 0.0);
    std::printf("  GStreamer   : %6.2f frames/s (expected 30), %8.1f us CPU per frame\n",
                static_cast<double>(gstFrames) / kSeconds,
                gstFrames ? gstCpu * 1e6 / static_cast<double>(gstFrames) : 0.0);
    return 0;
}
