// Live view of a 1080p30 stream from GStreamer's RTSP server (Digest) through QB_RealPlay with a
// data callback only, each figure set beside GStreamer's own client on the same server and
// printed as a ratio:
//  1. steady state: CPU per frame over frames 61 to 300, against rtspsrc ! rtph264depay run in
//     this same process (goal: at most 0.5x);
//  2. the whole process, start-up included: a host process linked against libquenbry.so that
//     starts the SDK, logs in, receives 300 frames and cleans up, against gst-launch-1.0
//     receiving 300 frames (goal: at most 0.8x);
//  3. 16 streams of one login at once: frames per second of each and CPU per frame, against the
//     one stream of figure 1 (goal: 30 fps each, CPU per frame no worse).
// Runs alternate with their anchors and each figure is the median of three. Other work on the
// machine makes CPU times noisy, so the load average is printed with them.
#include <gst/gst.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ProcessFigures.h"
#include "quenbry/quenbry.h"
#include "support/DeviceEmulator.h"
#include "support/PeerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using benchfigures::CpuSeconds;

constexpr int kRuns = 3;
constexpr long kWarmFrames = 60;
constexpr long kFrames = 300;
constexpr int kStreams = 16;
constexpr int kManySeconds = 8;
constexpr int kIdleSeconds = 3;
constexpr int kWaitSeconds = 30;
const char* const kUser = "admin";
const char* const kPassword = "admin123";

// Counts the frames of one stream and reads the process's CPU time at the start and the end of
// the measured window from the delivering thread itself, so that nobody polls.
class FrameWindow {
public:
    explicit FrameWindow(long from = kWarmFrames, long to = kFrames) : m_from(from), m_to(to) {}

    void OnFrame() {
        const long n = ++m_frames;
        if (n != m_from && n != m_to) return;
        const double cpu = CpuSeconds();
        std::lock_guard lock(m_mutex);
        if (n == m_from) {
            m_cpuFrom = cpu;
        } else {
            m_cpuTo = cpu;
            m_done = true;
            m_changed.notify_all();
        }
    }
    bool Wait() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(kWaitSeconds), [&] { return m_done; });
    }
    double CpuPerFrameUs() {
        std::lock_guard lock(m_mutex);
        return (m_cpuTo - m_cpuFrom) * 1e6 / static_cast<double>(m_to - m_from);
    }
    long Frames() const { return m_frames; }

private:
    const long m_from;
    const long m_to;
    std::atomic<long> m_frames{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    double m_cpuFrom = 0;
    double m_cpuTo = 0;
    bool m_done = false;
};

int32_t OnData(void*, const uint8_t*, int32_t length, int32_t, void* user) {
    if (length > 0) static_cast<FrameWindow*>(user)->OnFrame();
    return 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

std::string LoadAverage() {
    double load[3] = {};
    if (getloadavg(load, 3) != 3) return "?";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f", load[0], load[1], load[2]);
    return text;
}

std::string LiveUrl(uint16_t port) {
    return "rtsp://127.0.0.1:" + std::to_string(port) + "/cam/realmonitor?channel=1&subtype=0";
}

testsupport::PeerProcess StartServer(bool shared) {
    std::vector<std::string> args{"--width", "1920", "--height", "1080", "--fps", "30", "--bitrate", "4000",
                                  "--user", kUser, "--password", kPassword};
    if (shared) args.push_back("--shared");
    return testsupport::PeerProcess("rtsp/gst_rtsp_peer.py", args);
}

QB_HANDLE Login(uint16_t port) {
    QB_DeviceLoginParam login{};
    login.dwSize = sizeof login;
    login.szAddress = "127.0.0.1";
    login.nPort = port;
    login.szUserName = kUser;
    login.szPassword = kPassword;
    QB_DeviceLoginResult result{};
    result.dwSize = sizeof result;
    return QB_Login(&login, &result);
}

QB_HANDLE Play(QB_HANDLE device, const std::string& url, FrameWindow& window) {
    QB_PlayUrlRecord record{sizeof record, {}};
    std::snprintf(record.szUrl, sizeof record.szUrl, "%s", url.c_str());
    QB_RealPlayParam param{};
    param.dwSize = sizeof param;
    param.pUrl = &record;
    param.pfnData = OnData;
    param.pDataUser = &window;
    return QB_RealPlay(device, &param, nullptr);
}

struct Steady {
    double perFrameUs = -1;  // negative: it failed
    double idlePerFrameUs = -1;  // the logged-in SDK without a stream, per 1/30 s
};

// One live view from start-up to clean-up: CPU per frame of the window, and what the SDK spends
// when the view has ended and only the login is left, over as many frames' time.
Steady SdkSteadyState(const std::string& url, uint16_t emulatorPort) {
    QB_Startup(2);
    Steady steady;
    if (QB_HANDLE device = Login(emulatorPort)) {
        FrameWindow window;
        if (QB_HANDLE play = Play(device, url, window)) {
            if (window.Wait()) steady.perFrameUs = window.CpuPerFrameUs();
            QB_StopRealPlay(play);
            const double cpu0 = CpuSeconds();
            const auto t0 = Clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
            const double frames = std::chrono::duration<double>(Clock::now() - t0).count() * 30;
            steady.idlePerFrameUs = (CpuSeconds() - cpu0) * 1e6 / frames;
        } else {
            std::fprintf(stderr, "live view failed: %x\n", QB_GetLastError());
        }
        QB_Logout(device);
    } else {
        std::fprintf(stderr, "login failed: %x\n", QB_GetLastError());
    }
    QB_Cleanup();
    return steady;
}

std::string GstDescription(const std::string& url, const char* sink) {
    return "rtspsrc location=" + url + " protocols=tcp latency=0 user-id=" + kUser + " user-pw=" + kPassword +
           " ! rtph264depay ! video/x-h264,alignment=au ! " + sink;
}

GstPadProbeReturn OnGstFrame(GstPad*, GstPadProbeInfo*, gpointer user) {
    static_cast<FrameWindow*>(user)->OnFrame();
    return GST_PAD_PROBE_OK;
}

// The same window through GStreamer's client in this process.
double GstSteadyState(const std::string& url) {
    GError* error = nullptr;
    const std::string description = GstDescription(url, "fakesink name=sink sync=false");
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (pipeline == nullptr) {
        std::fprintf(stderr, "GStreamer pipeline: %s\n", error ? error->message : "?");
        if (error) g_error_free(error);
        return -1;
    }
    if (error) g_error_free(error);
    FrameWindow window;
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, OnGstFrame, &window, nullptr);
    gst_object_unref(pad);
    gst_object_unref(sink);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    const double perFrame = window.Wait() ? window.CpuPerFrameUs() : -1;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return perFrame;
}

struct Child {
    double cpu = -1;  // negative: it failed
    std::string output;
};

// Runs a program to its end with its standard output read: its CPU seconds, negative when it did
// not end in time, did not print `expected` or, when asked, did not exit with 0.
Child RunChild(const std::vector<std::string>& args, const char* expected, bool mustExitZero) {
    Child child;
    int out[2];
    if (pipe(out) != 0) return child;
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return child;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0) child.output.append(buffer, static_cast<size_t>(n));
    });
    const auto deadline = Clock::now() + std::chrono::seconds(kWaitSeconds);
    int status = 0;
    rusage usage{};
    bool ended = true;
    for (;;) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            ended = false;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reader.join();
    close(out[0]);
    if (!ended || (mustExitZero && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))) return child;
    if (child.output.find(expected) == std::string::npos) return child;
    child.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return child;
}

struct Many {
    double minFps = 0;
    double maxFps = 0;
    double cpuPerFrameUs = -1;
};

// Figure 3: kStreams views of one login at once, measured after each has passed its warm-up.
Many ManyStreams(const std::string& url, uint16_t emulatorPort) {
    Many many;
    QB_Startup(2);
    QB_HANDLE device = Login(emulatorPort);
    if (device == nullptr) {
        QB_Cleanup();
        return many;
    }
    std::vector<std::unique_ptr<FrameWindow>> windows;
    std::vector<QB_HANDLE> plays;
    for (int i = 0; i < kStreams; ++i) {
        windows.push_back(std::make_unique<FrameWindow>(kWarmFrames, 1L << 40));
        if (QB_HANDLE play = Play(device, url, *windows.back())) plays.push_back(play);
        else std::fprintf(stderr, "live view %d failed: %x\n", i, QB_GetLastError());
    }
    const auto warmDeadline = Clock::now() + std::chrono::seconds(kWaitSeconds);
    while (Clock::now() < warmDeadline &&
           std::any_of(windows.begin(), windows.end(), [](const auto& w) { return w->Frames() < kWarmFrames; }))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (plays.size() == static_cast<size_t>(kStreams)) {
        std::vector<long> from;
        for (const auto& w : windows) from.push_back(w->Frames());
        const double cpu0 = CpuSeconds();
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(kManySeconds));
        const double cpu = CpuSeconds() - cpu0;
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        long total = 0;
        many.minFps = 1e9;
        for (size_t i = 0; i < windows.size(); ++i) {
            const long frames = windows[i]->Frames() - from[i];
            total += frames;
            many.minFps = std::min(many.minFps, static_cast<double>(frames) / seconds);
            many.maxFps = std::max(many.maxFps, static_cast<double>(frames) / seconds);
        }
        if (total > 0) many.cpuPerFrameUs = cpu * 1e6 / static_cast<double>(total);
    }
    for (QB_HANDLE play : plays) QB_StopRealPlay(play);
    QB_Logout(device);
    QB_Cleanup();
    return many;
}

double Ratio(double ours, double theirs) { return ours > 0 && theirs > 0 ? ours / theirs : 0.0; }

}  // namespace

int main() {
    gst_init(nullptr, nullptr);
    testsupport::DeviceEmulator emulator;
    std::printf("live view 1080p30 over RTSP/TCP with Digest; medians of %d alternating runs\n", kRuns);
    std::printf("  load average before: %s (%u processors)\n", LoadAverage().c_str(),
                std::thread::hardware_concurrency());

    double sdk = 0;
    {
        testsupport::PeerProcess server = StartServer(false);
        const std::string url = LiveUrl(server.Port());

        std::vector<double> ours, idle, theirs;
        for (int run = 0; run < kRuns; ++run) {
            const Steady s = SdkSteadyState(url, emulator.Port());
            ours.push_back(s.perFrameUs);
            idle.push_back(s.idlePerFrameUs);
            theirs.push_back(GstSteadyState(url));
        }
        sdk = Median(ours);
        const double gst = Median(theirs), logged = Median(idle);
        std::printf("steady state, CPU per frame over frames %ld-%ld:\n", kWarmFrames + 1, kFrames);
        std::printf("  QB_RealPlay              : %8.1f us\n", sdk);
        std::printf("  rtspsrc ! rtph264depay   : %8.1f us (in this process)\n", gst);
        std::printf("  ratio                    : %8.2fx (goal <= 0.50x)\n", Ratio(sdk, gst));
        std::printf("  of which the logged-in SDK without a stream spends %.1f us per 1/30 s; the stream's own\n"
                    "  %.1f us per frame are %.2fx GStreamer's\n",
                    logged, sdk - logged, Ratio(sdk - logged, gst));

        char exe[4096] = {};
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0) return 1;
        std::string folder(exe);
        folder.resize(folder.rfind('/'));
        const std::vector<std::string> host{folder + "/live_view_host", url, std::to_string(emulator.Port()),
                                            std::to_string(kFrames)};
        const std::vector<std::string> launch{"/usr/bin/gst-launch-1.0",
                                              "rtspsrc", "location=" + url, "protocols=tcp", "latency=0",
                                              std::string("user-id=") + kUser, std::string("user-pw=") + kPassword,
                                              "!", "rtph264depay", "!", "video/x-h264,alignment=au", "!",
                                              "fakesink", "sync=false", "num-buffers=" + std::to_string(kFrames)};
        std::vector<double> hostCpu, launchCpu;
        std::string startup;
        for (int run = 0; run < kRuns; ++run) {
            const Child ours = RunChild(host, "STARTUP", true);
            hostCpu.push_back(ours.cpu);
            startup = ours.output;
            // gst-launch-1.0 may fail to tear down once the sink has had its frames; it got them.
            launchCpu.push_back(RunChild(launch, "Got EOS", false).cpu);
        }
        const double h = Median(hostCpu) * 1e3 / kFrames, l = Median(launchCpu) * 1e3 / kFrames;
        std::printf("whole process, start-up included, CPU per frame of %ld frames:\n", kFrames);
        int threads = 0;
        double startupMs = 0, firstMs = 0;
        if (std::sscanf(startup.c_str(), "STARTUP %lf %d FIRST %lf", &startupMs, &threads, &firstMs) == 3)
            std::printf("  (QB_Startup %.1f ms CPU, %d threads after it; %.1f ms CPU until the first frame)\n",
                        startupMs, threads, firstMs);
        std::printf("  SDK host                 : %8.3f ms\n", h);
        std::printf("  gst-launch-1.0           : %8.3f ms\n", l);
        std::printf("  ratio                    : %8.2fx (goal <= 0.80x)\n", Ratio(h, l));
    }
    {
        // One encoder for all: sixteen of them would measure the server, not the client.
        testsupport::PeerProcess shared = StartServer(true);
        const Many many = ManyStreams(LiveUrl(shared.Port()), emulator.Port());
        std::printf("%d streams of one login at once, over %d s:\n", kStreams, kManySeconds);
        std::printf("  frames per second        : %6.2f to %6.2f per stream (goal 30)\n", many.minFps, many.maxFps);
        std::printf("  CPU per frame            : %8.1f us\n", many.cpuPerFrameUs);
        std::printf("  ratio to one stream      : %8.2fx (goal <= 1.00x)\n", Ratio(many.cpuPerFrameUs, sdk));
    }
    std::printf("  load average after: %s\n", LoadAverage().c_str());
    return 0;
}
