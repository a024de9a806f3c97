// The host process of the live-view benchmark's whole-process figure, linked against
// libquenbry.so as a host would be: starts the SDK, logs in, receives the given number of frames
// of one live view and cleans up. Prints what its start-up cost:
// "STARTUP <CPU ms of QB_Startup> <threads after it> FIRST <CPU ms until the first frame>".
// live_view_host <url> <device port> <frames>; exit status 0 when every frame came.
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "ProcessFigures.h"
#include "quenbry/quenbry.h"

namespace {

struct Frames {
    long wanted = 0;
    long count = 0;
    double firstCpu = 0;
    std::mutex mutex;
    std::condition_variable done;
};

int32_t OnData(void*, const uint8_t*, int32_t length, int32_t, void* user) {
    auto* frames = static_cast<Frames*>(user);
    if (length <= 0) return 0;
    std::lock_guard lock(frames->mutex);
    if (++frames->count == 1) frames->firstCpu = benchfigures::CpuSeconds();
    if (frames->count == frames->wanted) frames->done.notify_all();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: live_view_host <url> <device port> <frames>\n");
        return 2;
    }
    Frames frames;
    frames.wanted = std::atol(argv[3]);

    const double before = benchfigures::CpuSeconds();
    QB_Startup(2);
    const double startup = benchfigures::CpuSeconds() - before;
    const int threads = benchfigures::ThreadCount();

    int rc = 1;
    QB_DeviceLoginParam login{};
    login.dwSize = sizeof login;
    login.szAddress = "127.0.0.1";
    login.nPort = static_cast<uint16_t>(std::atoi(argv[2]));
    login.szUserName = "admin";
    login.szPassword = "admin123";
    QB_DeviceLoginResult result{};
    result.dwSize = sizeof result;
    if (QB_HANDLE device = QB_Login(&login, &result)) {
        QB_PlayUrlRecord record{sizeof record, {}};
        std::snprintf(record.szUrl, sizeof record.szUrl, "%s", argv[1]);
        QB_RealPlayParam param{};
        param.dwSize = sizeof param;
        param.pUrl = &record;
        param.pfnData = OnData;
        param.pDataUser = &frames;
        if (QB_HANDLE play = QB_RealPlay(device, &param, nullptr)) {
            std::unique_lock lock(frames.mutex);
            if (frames.done.wait_for(lock, std::chrono::seconds(60), [&] { return frames.count >= frames.wanted; }))
                rc = 0;
            lock.unlock();
            QB_StopRealPlay(play);
        }
        QB_Logout(device);
    }
    QB_Cleanup();
    std::printf("STARTUP %.1f %d FIRST %.1f\n", startup * 1e3, threads, (frames.firstCpu - before) * 1e3);
    return rc;
}
