// Live view through the exports: login against the emulator, RTSP from GStreamer's server or
// the scripted peer, frames checked with libavcodec.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "modules/realplay/OperateStream.h"
#include "modules/renderpool/VideoRender.h"
#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/EmulatorTest.h"
#include "support/PeerProcess.h"

using namespace std::chrono_literals;
using testsupport::PeerProcess;

namespace {

// Shared between the library's callback threads and the test thread. `frames`, `decoded`, the
// decoded size and `disconnects` are guarded by `mutex`, and `changed` is notified after each
// change. `afterStop` and `stopped` are atomic because `OnData` reads them before it takes the
// lock.
struct Received {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::vector<uint8_t>> frames;
    // Counts units delivered while `stopped` was set. The live-view test sets `stopped` only after
    // `QB_StopRealPlay` has returned, so any count here means data arrived after the stop
    // returned.
    std::atomic<int> afterStop{0};
    std::atomic<bool> stopped{false};
    int decoded = 0;
    uint32_t decodedWidth = 0, decodedHeight = 0;
    int disconnects = 0;

    // Returns false if fewer than `count` units have arrived when `limit` runs out. The predicate
    // is checked again on every wake, so spurious wakeups do not end the wait early.
    bool Wait(size_t count, std::chrono::milliseconds limit = 15s) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return frames.size() >= count; });
    }
};

// Data callback: copies each delivered unit's `length` bytes into `frames` and wakes any `Wait`.
// The first and fourth arguments are ignored, and 0 is returned for every unit.
int32_t OnData(void*, const uint8_t* data, int32_t length, int32_t, void* user) {
    auto* r = static_cast<Received*>(user);
    if (r->stopped) ++r->afterStop;
    std::lock_guard lock(r->mutex);
    r->frames.emplace_back(data, data + length);
    r->changed.notify_all();
    return 0;
}

// Disconnect callback: counts each notice under the lock so tests can wait for an exact number,
// such as `disconnects == 1`.
int32_t OnDisconnect(void*, int32_t, int32_t, void* user) {
    auto* r = static_cast<Received*>(user);
    std::lock_guard lock(r->mutex);
    ++r->disconnects;
    r->changed.notify_all();
    return 0;
}

// A global because the decode callback is registered with null user pointers. `OnDecode` ignores
// frames while this is null, and `TearDown` clears it before it unregisters the callback.
Received* g_decodeTarget = nullptr;
void OnDecode(QB_HANDLE, QB_HANDLE, const QB_DecodeFrameData* data, const QB_DecodeFrameInfo*, void*, void*) {
    if (g_decodeTarget == nullptr) return;
    std::lock_guard lock(g_decodeTarget->mutex);
    ++g_decodeTarget->decoded;
    // The live-view test expects 320 and 240 here, which are the dimensions of the stream from the
    // RTSP server.
    g_decodeTarget->decodedWidth = data->dwData[0];
    g_decodeTarget->decodedHeight = data->dwData[1];
}

// Width and height of the pictures libavcodec decodes from the units, in order.
std::pair<int, int> DecodeSize(const std::vector<std::vector<uint8_t>>& units) {
    // Uses a fresh H.264 decoder for each call and feeds the units in delivery order. A unit the
    // decoder refuses is skipped. Each picture received overwrites `size`, so the result is the
    // size of the last decoded picture, or {0, 0} if none decoded.
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    avcodec_open2(c, codec, nullptr);
    AVPacket* p = av_packet_alloc();
    AVFrame* f = av_frame_alloc();
    std::pair<int, int> size{0, 0};
    for (const auto& u : units) {
        // The packet points straight at the test's buffer, which stays alive for the duration of
        // the send call.
        p->data = const_cast<uint8_t*>(u.data());
        p->size = static_cast<int>(u.size());
        if (avcodec_send_packet(c, p) < 0) continue;
        while (avcodec_receive_frame(c, f) == 0) size = {f->width, f->height};
    }
    av_frame_free(&f);
    av_packet_free(&p);
    avcodec_free_context(&c);
    return size;
}

// Starts the library and the RTSP server process once for the whole suite, then logs in to the
// emulator afresh for each test. `handle` is that login.
class RealPlayTest : public testsupport::EmulatorTest {
protected:
    static void SetUpTestSuite() {
        unsetenv("DISPLAY");  // the play library draws nothing here
        unsetenv("WAYLAND_DISPLAY");
        // `QB_Startup` must succeed before any other export is called. `TearDownTestSuite` pairs
        // it with `QB_Cleanup`.
        ASSERT_EQ(QB_Startup(2), 1);
        // The server demands the same user and password the admin login uses, so a view on the
        // device's own address can answer the server's challenge.
        server = new PeerProcess("rtsp/gst_rtsp_peer.py", {"--user", "admin", "--password", "admin123"});
    }
    static void TearDownTestSuite() {
        // The library is cleaned up before the server process goes, so streams still open close
        // against a live peer.
        QB_Cleanup();
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        EmulatorTest::SetUp();
        handle = Login();
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override {
        // Only a successful login is logged out. Clearing the decode target and callback stops a
        // later test's views from writing into a `Received` that has gone out of scope.
        if (handle) QB_Logout(handle);
        g_decodeTarget = nullptr;
        QB_SetDecCallBack(nullptr, nullptr, nullptr);
    }
    QB_HANDLE Login() {
        return testsupport::LoginAsAdmin(Emulator().Port(), false);
    }
    // Opens a live view with both callbacks bound to `r` and returns null on failure. The host
    // defaults to the device's own address and the login to the fixture's `handle`.
    QB_HANDLE Play(uint16_t port, Received& r, void* window = nullptr, const char* host = "127.0.0.1",
                   QB_HANDLE login = nullptr) {
        // The call copies the URL; each caller has its own record, as threads play at once.
        QB_PlayUrlRecord url{};
        url.dwSize = sizeof url;
        std::snprintf(url.szUrl, sizeof url.szUrl, "rtsp://%s:%u/cam/realmonitor?channel=1&subtype=0", host, port);
        QB_RealPlayParam p{};
        p.dwSize = sizeof p;
        p.pUrl = &url;
        p.pfnData = OnData;
        p.pDataUser = &r;
        p.hWnd = window;
        p.pfnDisconnect = OnDisconnect;
        p.pDisconnectUser = &r;
        return QB_RealPlay(login ? login : handle, &p, nullptr);
    }

    static PeerProcess* server;
    QB_HANDLE handle = nullptr;
};
PeerProcess* RealPlayTest::server = nullptr;

// Any non-null value passed as the window makes the view take its rendering path. The test itself
// never dereferences this value.
void* const kWindow = reinterpret_cast<void*>(0x1);

}  // namespace

// The returned URL names channel=1 and has no port, which shows the channel count starts at one.
TEST_F(RealPlayTest, QueryUrlCountsChannelsFromOne) {
    QB_RealPlayUrlParam in{sizeof in, 0, 0, 1};
    QB_PlayUrlRecord out{sizeof out, {}};
    ASSERT_EQ(QB_QueryRealPlayURL(handle, &in, &out), 1);
    EXPECT_STREQ(out.szUrl, "rtsp://127.0.0.1/cam/realmonitor?channel=1&subtype=1");
}

TEST_F(RealPlayTest, LiveViewDeliversDecodableUnitsRendersSavesCapturesAndCounts) {
    Received r;
    g_decodeTarget = &r;
    QB_SetDecCallBack(OnDecode, nullptr, nullptr);
    QB_HANDLE play = Play(server->Port(), r, kWindow);
    ASSERT_NE(play, nullptr) << std::hex << QB_GetLastError();
    // The flux statistic starts at zero and must grow once data has been saved.
    EXPECT_EQ(QB_GetStatiscFlux(handle, play), 0);

    const std::string saved = ::testing::TempDir() + "/live.h264";
    QB_SaveRealDataParam save{sizeof save, saved.c_str()};
    ASSERT_EQ(QB_SaveRealData(play, &save), 1);
    // A second save on the same view is refused, and the cause is reported through the last error.
    EXPECT_EQ(QB_SaveRealData(play, &save), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_ALREADY_SAVING);
    // Saving continues until 20 units have arrived, so the file holds data before the save stops.
    ASSERT_TRUE(r.Wait(20));
    ASSERT_EQ(QB_StopSaveRealData(play), 1);
    EXPECT_GT(QB_GetStatiscFlux(handle, play), 0);

    const std::string picture = ::testing::TempDir() + "/live.bmp";
    QB_CapturePictureParam capture{sizeof capture, picture.c_str()};
    EXPECT_EQ(QB_CapturePicture(play, &capture), 1);
    // Brightness, contrast, saturation and hue go in as 0, 1, 128 and 255. The read-back target
    // starts at 9s, so a get that writes nothing fails the comparison below.
    QB_VideoEffect colours{sizeof colours, 0, 1, 128, 255};
    EXPECT_EQ(QB_ClientSetVideoEffect(play, &colours), 1);
    QB_VideoEffect back{sizeof back, 9, 9, 9, 9};
    EXPECT_EQ(QB_ClientGetVideoEffect(play, &back), 1);
    EXPECT_EQ((std::vector<int>{back.byBrightness, back.byContrast, back.bySaturation, back.byHue}),
              (std::vector<int>{0, 1, 127, 255}));

    r.stopped = false;
    // `stopped` is set only after the first stop returns, so the `afterStop` check at the end
    // covers data that arrives after the stop. The second stop shows the first one released the
    // handle.
    EXPECT_EQ(QB_StopRealPlay(play), 0);
    r.stopped = true;
    EXPECT_EQ(QB_StopRealPlay(play), QB_ERROR_INVALID_HANDLE);

    std::vector<std::vector<uint8_t>> frames;
    {
        std::lock_guard lock(r.mutex);
        // The frames are copied under the lock so callbacks cannot change them while they are
        // compared.
        frames = r.frames;
        EXPECT_GT(r.decoded, 0);
        EXPECT_EQ(r.decodedWidth, 320u);
        EXPECT_EQ(r.decodedHeight, 240u);
    }
    // An independent libavcodec decode of the delivered units must agree with the size reported by
    // the library's decode callback.
    EXPECT_EQ(DecodeSize(frames), (std::pair<int, int>{320, 240}));

    // The file holds a run of whole delivered frames, byte for byte.
    std::ifstream in(saved, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> all;
    // `bounds` holds each unit's end offset in `all`. For example, units of 10 and 20 bytes give
    // {0, 10, 30}.
    std::vector<size_t> bounds{0};
    for (const auto& f : frames) {
        all.insert(all.end(), f.begin(), f.end());
        bounds.push_back(all.size());
    }
    ASSERT_FALSE(file.empty());
    // The saved file must occur as one contiguous run of the concatenated units.
    const auto at = std::search(all.begin(), all.end(), file.begin(), file.end());
    ASSERT_NE(at, all.end());
    const size_t start = static_cast<size_t>(at - all.begin());
    // The run must start and end on unit boundaries, so the file holds only whole units.
    EXPECT_NE(std::find(bounds.begin(), bounds.end(), start), bounds.end());
    EXPECT_NE(std::find(bounds.begin(), bounds.end(), start + file.size()), bounds.end());

    std::ifstream bmp(picture, std::ios::binary);
    uint8_t header[26] = {};
    bmp.read(reinterpret_cast<char*>(header), sizeof header);
    int32_t w = 0, h = 0;
    // In the BMP header, the width is the 4-byte integer at offset 18 and the height is the one at
    // offset 22.
    std::memcpy(&w, header + 18, 4);
    std::memcpy(&h, header + 22, 4);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // No unit was delivered after `QB_StopRealPlay` returned.
    EXPECT_EQ(r.afterStop.load(), 0);
}

TEST_F(RealPlayTest, CredentialsGoOnlyToTheDevicesOwnAddress) {
    Received r;
    // "localhost" reaches the same server but is not the device's address: no credentials, so
    // the server's challenge goes unanswered.
    EXPECT_EQ(Play(server->Port(), r, nullptr, "localhost"), nullptr);
}

TEST_F(RealPlayTest, ScriptedFaultsEndInErrorsOrDisconnectInBoundedTime) {
    // Short waits let each scripted fault end within the 3 s bound below. The fault-mode loop ends
    // with `nWaitTime` put back to 5000 for later tests.
    QB_NetworkParam network{sizeof network, 1500, 1500, 1, 1000, 256000};
    QB_SetNetworkParam(&network);
    // Each mode gets its own scripted peer process. Whatever the fault, `Play` must fail with
    // `QB_ERROR_TIMEOUT` in under 3 s.
    for (const char* mode : {"teardown-before-setup", "auth-loop", "silence"}) {
        PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", mode});
        Received r;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(Play(peer.Port(), r), nullptr) << mode;
        EXPECT_EQ(QB_GetLastError(), QB_ERROR_TIMEOUT) << mode;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << mode;
    }
    {
        PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", "close-mid-stream"});
        Received r;
        QB_HANDLE play = Play(peer.Port(), r);
        ASSERT_NE(play, nullptr);
        std::unique_lock lock(r.mutex);
        // This peer sends exactly three units and then closes, so one disconnect notice must
        // follow three frames.
        EXPECT_TRUE(r.changed.wait_for(lock, 5s, [&] { return r.disconnects == 1; }));
        EXPECT_EQ(r.frames.size(), 3u);
        // The lock is released before stopping, so a callback still running during the stop can
        // take it.
        lock.unlock();
        // Stopping a view whose peer has already gone still succeeds.
        EXPECT_EQ(QB_StopRealPlay(play), 0);
    }
    network.nWaitTime = 5000;
    QB_SetNetworkParam(&network);
}

// Why a stream could not be set up or ended goes into the host's opened log, never to the
// host's standard error or output; the failure codes stay as they are.
TEST_F(RealPlayTest, CausesReachAnOpenedLogAndNothingReachesStandardError) {
    const std::filesystem::path log = std::filesystem::path(::testing::TempDir()) / "realplay-causes/sdk.log";
    // Removing the folder first means only this test's records end up in the log.
    std::filesystem::remove_all(log.parent_path());
    QB_NetworkParam network{sizeof network, 1500, 1500, 1, 1000, 256000};
    QB_SetNetworkParam(&network);
    // Both standard streams are captured for every failure below, so any output from the library
    // fails the test.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    {
        PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", "auth-loop"});
        Received r;
        // This failure happens before `QB_LogOpen`, so its cause must not appear in the log or on
        // either stream.
        EXPECT_EQ(Play(peer.Port(), r), nullptr);  // before the log is opened: written nowhere
    }
    QB_LogOpenParam param{};
    param.dwSize = sizeof param;
    param.bSetFilePath = 1;
    std::snprintf(param.szLogFilePath, sizeof param.szLogFilePath, "%s", log.c_str());
    ASSERT_EQ(QB_LogOpen(&param), 1);

    struct Case {
        const char* mode;  // nullptr: GStreamer's server asked for a stream it does not have
        const char* line;
    };
    const Case cases[] = {
        {"auth-loop", "could not be set up: refused credentials"},
        {"teardown-before-setup", "could not be set up: torn down by the server"},
        {"silence", "time out\r\n"},  // the stream's own wait ends first and says so
        {nullptr, "could not be set up: no such stream"},
    };
    for (const Case& c : cases) {
        Received r;
        if (c.mode != nullptr) {
            PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", c.mode});
            EXPECT_EQ(Play(peer.Port(), r), nullptr) << c.mode;
        } else {
            QB_PlayUrlRecord url{sizeof url, {}};
            // The GStreamer server is asked for a path it does not serve.
            std::snprintf(url.szUrl, sizeof url.szUrl, "rtsp://127.0.0.1:%u/no/such/stream", server->Port());
            QB_RealPlayParam p{};
            p.dwSize = sizeof p;
            p.pUrl = &url;
            p.pfnData = OnData;
            p.pDataUser = &r;
            EXPECT_EQ(QB_RealPlay(handle, &p, nullptr), nullptr);
        }
        // Each failure reports the same `QB_ERROR_TIMEOUT`, so the cause can only be told apart
        // from the log text.
        EXPECT_EQ(QB_GetLastError(), QB_ERROR_TIMEOUT) << c.line;
    }
    {
        PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", "close-mid-stream"});
        Received r;
        QB_HANDLE play = Play(peer.Port(), r);
        ASSERT_NE(play, nullptr);
        std::unique_lock lock(r.mutex);
        EXPECT_TRUE(r.changed.wait_for(lock, 5s, [&] { return r.disconnects == 1; }));
        lock.unlock();
        // The peer's mid-stream close should produce the "ended: torn down by the server" record
        // checked below.
        EXPECT_EQ(QB_StopRealPlay(play), 0);
    }
    // The log is closed before it is read, and the network wait is put back for later tests.
    EXPECT_EQ(QB_LogClose(), 1);
    network.nWaitTime = 5000;
    QB_SetNetworkParam(&network);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const Case& c : cases) EXPECT_NE(text.find(c.line), std::string::npos) << c.line << "\n" << text;
    EXPECT_NE(text.find("ended: torn down by the server"), std::string::npos) << text;
    // Each line feed in the log must be matched by a carriage return, so every record ends in CR
    // LF.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
              std::count(text.begin(), text.end(), '\r'));  // every record one CR LF line
    std::filesystem::remove_all(log.parent_path());
}

// Two logins to the same emulator each play one view. Logging out `other` must invalidate only
// view `b`.
TEST_F(RealPlayTest, LogoutRemovesOnlyThatDevicesViews) {
    QB_HANDLE other = Login();
    ASSERT_NE(other, nullptr);
    Received mine, theirs;
    QB_HANDLE a = Play(server->Port(), mine);
    QB_HANDLE b = Play(server->Port(), theirs, nullptr, "127.0.0.1", other);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(QB_Logout(other), 1);
    EXPECT_EQ(QB_StopRealPlay(b), QB_ERROR_INVALID_HANDLE);
    // The frame count is read under the lock before waiting, so the next check needs five fresh
    // units from `a` after the logout.
    const size_t before = [&] {
        std::lock_guard lock(mine.mutex);
        return mine.frames.size();
    }();
    EXPECT_TRUE(mine.Wait(before + 5));
    EXPECT_EQ(QB_StopRealPlay(a), 0);
}

namespace {
// Counts the entries of a directory. On `/proc/self/fd` and `/proc/self/task` this gives the
// process's open descriptors and threads.
size_t Entries(const char* folder) {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.exists() ? 1 : 0;
    return n;
}
}  // namespace

TEST_F(RealPlayTest, EightViewsOnEightDevicesFromEightThreadsLeaveNothingBehind) {
    {
        // The warm-up view starts the threads that persist across views, so they are part of the
        // baseline taken below.
        Received warm;  // the libraries' own lasting threads start with the first view
        QB_HANDLE play = Play(server->Port(), warm);
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(warm.Wait(1));
        QB_StopRealPlay(play);
    }
    // The baseline is taken after the warm-up view has stopped.
    const size_t fds = Entries("/proc/self/fd"), threads = Entries("/proc/self/task");
    std::vector<std::thread> workers;
    std::atomic<int> good{0};
    for (int i = 0; i < 8; ++i) {
        // Each worker has its own login and `Received`. `good` counts workers whose view got three
        // units and stopped with 0.
        workers.emplace_back([&] {
            QB_HANDLE login = Login();
            if (login == nullptr) return;
            Received r;
            QB_HANDLE play = Play(server->Port(), r, kWindow, "127.0.0.1", login);
            if (play != nullptr && r.Wait(3) && QB_StopRealPlay(play) == 0) ++good;
            QB_Logout(login);
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(good.load(), 8);
    // Close notices and session threads finish on their own threads: wait for them to settle.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    // Polls every 20 ms for up to 15 s until both counts return to the baseline, then asserts
    // them.
    while ((Entries("/proc/self/fd") != fds || Entries("/proc/self/task") != threads) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Entries("/proc/self/fd"), fds);
    EXPECT_EQ(Entries("/proc/self/task"), threads);
}

namespace {
// Records one empty entry for each non-null frame and takes no lock, so only the count in `frames`
// is meaningful.
int32_t CountFrame(COperateStream*, const StreamFrameRecord* frame, int32_t, const int32_t*, void* user) {
    if (frame != nullptr) static_cast<Received*>(user)->frames.emplace_back();
    return 0;
}
}  // namespace

TEST_F(RealPlayTest, StreamControlServesPlaybackStreamsOnly) {
    StreamControlParams control{};
    control.speed = 1.0f;
    StreamOpenParams live{};
    live.kind = 2;
    auto* liveStream = new COperateStream(nullptr, live);
    // A kind 2 stream refuses seek, speed and pause with -1 even though it was never started.
    for (int32_t type : {kStreamSeek, kStreamSpeed, kStreamPause}) EXPECT_EQ(liveStream->Control(type, &control), -1);
    liveStream->Stop();  // its close notice frees it

    Received r;
    StreamOpenParams playback{};
    playback.kind = 0;
    playback.dataCallback = CountFrame;
    playback.dataUser = &r;
    std::snprintf(playback.userName, sizeof playback.userName, "admin");
    std::snprintf(playback.password, sizeof playback.password, "admin123");
    auto* stream = new COperateStream(nullptr, playback);
    // A kind 0 stream also refuses control with -1 before `Start`.
    EXPECT_EQ(stream->Control(kStreamPause, &control), -1);  // not started
    const std::string address = "rtsp://127.0.0.1:" + std::to_string(server->Port()) + "/cam/realmonitor";
    // `Start` returns 0 once the stream is set up against the GStreamer server with the admin
    // credentials.
    ASSERT_EQ(stream->Start(address.c_str(), 1.0f, 5000), 0);
    control.pause = 1;
    // Once started, both pause and resume return 0. An unknown control type such as 7 returns -1.
    EXPECT_EQ(stream->Control(kStreamPause, &control), 0);
    control.pause = 0;
    EXPECT_EQ(stream->Control(kStreamPause, &control), 0);
    EXPECT_EQ(stream->Control(7, &control), -1);
    stream->Stop();
}

TEST(VideoRenderWithoutPlayLibrary, EveryOperationAnswersItsFailureValue) {
    // The play library is loaded from a path that does not exist, so every render operation must
    // return its failure value.
    const CPlayLibrary missing("/nonexistent");
    CVideoRender render(reinterpret_cast<void*>(0x1), missing);
    uint8_t c = 0;
    int32_t t = 0;
    // `Open`, `Close` and `ResetBuffers` return -1, and every other operation returns 0.
    EXPECT_EQ(render.Open(0, 0), -1);
    EXPECT_EQ(render.Close(), -1);
    EXPECT_EQ(render.OpenSound(), 0);
    EXPECT_EQ(render.CloseSound(), 0);
    EXPECT_EQ(render.SetVolume(50), 0);
    EXPECT_EQ(render.Step(0), 0);
    EXPECT_EQ(render.CapturePicture("/tmp/x.bmp"), 0);
    EXPECT_EQ(render.InputData(&c, 1), 0);
    EXPECT_EQ(render.AdjustFluency(1), 0);
    EXPECT_EQ(render.ResetBuffers(), -1);
    EXPECT_EQ(render.GetOsdTime(&t, &t, &t, &t, &t, &t), 0);
    EXPECT_EQ(render.SetColor(1, 2, 3, 4), 0);
    EXPECT_EQ(render.GetColor(&c, &c, &c, &c), 0);
    EXPECT_EQ(render.OpenAudioRecord(nullptr, 16, 8000, 640, 0, nullptr), 0);
    EXPECT_EQ(render.CloseAudioRecord(), 0);
    EXPECT_EQ(render.SetWindow(nullptr), 0);
}
