// Playback by time against an emulated recorder and GStreamer's RTSP server serving its files:
// the span's files played in order from the span's start, the end told to the host, the span
// without files, and the controls a playback by time refuses. The files are played on the RTSP
// default port of the device's address, so recorder and server share a loopback address of this
// test process's own (binding that port needs the privilege the test runs with).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "Quenbry/modules/recordfind/RecorderFixture.h"
#include "support/AdminLogin.h"
#include "support/DeviceEmulator.h"
#include "support/LocalZone.h"
#include "support/PeerProcess.h"

using namespace std::chrono_literals;
using recorder::Time;
using testsupport::DeviceEmulator;
using testsupport::PeerProcess;

namespace {

// 127.x.y.z from the process id: parallel test processes do not meet on one address.
std::string OwnLoopbackAddress() {
    const unsigned pid = static_cast<unsigned>(getpid());
    return "127." + std::to_string(100 + (pid >> 16) % 100) + "." + std::to_string((pid >> 8) & 0xff) + "." +
           std::to_string(pid & 0xff);
}

DeviceEmulator& Recorder() {
    static DeviceEmulator emulator([] {
        DeviceEmulator::Options options;
        const char* source = std::getenv("QB_SOURCE_DIR");
        options.profile = std::string(source ? source : ".") + "/tests/peers/devsim/profiles/recorder.json";
        options.host = OwnLoopbackAddress();
        return options;
    }());
    return emulator;
}

struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    int frames = 0;
    std::vector<int64_t> played;  // every position the host was told, -1 for the end
    int64_t total = 0;

    template <class Pred>
    bool Wait(Pred pred) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 20s, pred);
    }
};

int32_t OnData(void*, const uint8_t*, int32_t, int32_t, void* user) {
    auto* s = static_cast<Seen*>(user);
    std::lock_guard lock(s->mutex);
    ++s->frames;
    return 0;
}

void OnPosition(void*, int64_t total, int64_t played, int32_t, int32_t, int32_t, void* user) {
    auto* s = static_cast<Seen*>(user);
    std::lock_guard lock(s->mutex);
    s->total = total;
    s->played.push_back(played);
    s->changed.notify_all();
}

class PlayBackByTimeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }
    void SetUp() override {
        Recorder().Reset();
        // Files of two seconds from 2024-03-15 00:00:00, recordings of both kinds.
        Json::Value args;
        args["device"] = 0;
        Json::Value& r = args["profile"]["recordings"];
        r["start"] = "2024-03-15 00:00:00";
        r["channels"] = 1;
        r["files"] = 4;
        r["seconds"] = 2;
        r["kinds"].append("tnv");
        r["kinds"].append("mp4");
        Recorder().Call("configure", args);

        login = testsupport::LoginAsAdmin(Recorder().Port(), true, Recorder().Host().c_str());
        ASSERT_NE(login, nullptr) << std::hex << QB_GetLastError();
    }
    void TearDown() override {
        if (login) QB_Logout(login);
    }

    QB_HANDLE login = nullptr;
};

TEST_F(PlayBackByTimeTest, SpanPlaysItsFilesInOrderFromItsStartAndTellsTheEnd) {
    LocalZone zone("JST-9");  // nine hours east of UTC: local and UTC cannot be mixed up unseen
    PeerProcess server("rtsp/gst_rtsp_peer.py",
                       {"--address", Recorder().Host(), "--port", "554", "--fps", "10", "--seconds", "2", "--mount",
                        "/mnt/sd/2024-03-15/000/00.00.00.tnv", "--mount", "/mnt/sd/2024-03-15/000/00.00.02.mp4",
                        "--mount", "/mnt/sd/2024-03-15/000/00.00.04.tnv"});
    ASSERT_EQ(server.Port(), 554);
    Seen seen;
    // 00:00:01 to 00:00:04: the second half of the first file and the whole second one.
    const QB_PlayBackByTimeParam p{sizeof p,   0,      0,          Time(2024, 3, 15, 0, 0, 1), Time(2024, 3, 15, 0, 0, 4),
                                   0,          OnData, &seen,      OnPosition,                 &seen};
    QB_HANDLE play = QB_PlayBackByTime(login, &p, nullptr);
    ASSERT_NE(play, nullptr) << std::hex << QB_GetLastError();
    EXPECT_EQ(server.ReadLine(10000), "PLAY /mnt/sd/2024-03-15/000/00.00.00.tnv npt=1.000-");
    EXPECT_EQ(server.ReadLine(10000), "PLAY /mnt/sd/2024-03-15/000/00.00.02.mp4 npt=0.000-");
    ASSERT_TRUE(seen.Wait([&] { return !seen.played.empty() && seen.played.back() == -1; }));
    {
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.total, 3);
        EXPECT_GT(seen.frames, 10);
        // From the span's start, never backward, into the second file, and the end once, last.
        EXPECT_EQ(seen.played.front(), 0);
        int64_t latest = 0;
        for (size_t i = 0; i + 1 < seen.played.size(); ++i) {
            EXPECT_GE(seen.played[i], latest);
            EXPECT_LT(seen.played[i], 3);
            latest = seen.played[i];
        }
        EXPECT_GE(latest, 2);
    }
    EXPECT_EQ(server.TakeLines(), std::vector<std::string>{});  // the file after the span is not played

    // Nothing of a list can be paused, sought or sped up, and without a window nothing stepped.
    EXPECT_EQ(QB_PausePlayBack(play, 1), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_PAUSE_REFUSED);
    const QB_PlayBackTime at{sizeof at, Time(2024, 3, 15, 0, 0, 2)};
    EXPECT_EQ(QB_SeekPlayBack(play, &at), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_TIMEOUT);
    EXPECT_EQ(QB_SetPlayBackSpeed(play, 1), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NO_STREAM_SESSION);
    EXPECT_EQ(QB_StepPlayBack(play, 1), 0);
    EXPECT_EQ(QB_StopPlayBack(play), 0);
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(std::count(seen.played.begin(), seen.played.end(), -1), 1);
}

TEST_F(PlayBackByTimeTest, StoppedInItsFirstFileItTellsNothingMore) {
    PeerProcess server("rtsp/gst_rtsp_peer.py",
                       {"--address", Recorder().Host(), "--port", "554", "--fps", "10", "--seconds", "2", "--mount",
                        "/mnt/sd/2024-03-15/000/00.00.00.tnv", "--mount", "/mnt/sd/2024-03-15/000/00.00.02.mp4",
                        "--mount", "/mnt/sd/2024-03-15/000/00.00.04.tnv"});
    Seen stopped, later;
    const QB_PlayBackByTimeParam first{sizeof first, 0,      0,        Time(2024, 3, 15, 0, 0, 0),
                                       Time(2024, 3, 15, 0, 0, 4), 0, OnData, &stopped, OnPosition, &stopped};
    QB_HANDLE play = QB_PlayBackByTime(login, &first, nullptr);
    ASSERT_NE(play, nullptr) << std::hex << QB_GetLastError();
    ASSERT_TRUE(stopped.Wait([&] { return !stopped.played.empty(); }));
    EXPECT_EQ(QB_StopPlayBack(play), 0);
    size_t told = 0;
    {
        std::lock_guard lock(stopped.mutex);
        told = stopped.played.size();
    }
    // A second playback runs to its end meanwhile: the stopped one must have stayed silent.
    const QB_PlayBackByTimeParam second{sizeof second, 0,      0,      Time(2024, 3, 15, 0, 0, 4),
                                        Time(2024, 3, 15, 0, 0, 6), 0, OnData, &later, OnPosition, &later};
    QB_HANDLE again = QB_PlayBackByTime(login, &second, nullptr);
    ASSERT_NE(again, nullptr) << std::hex << QB_GetLastError();
    ASSERT_TRUE(later.Wait([&] { return !later.played.empty() && later.played.back() == -1; }));
    EXPECT_EQ(QB_StopPlayBack(again), 0);
    std::lock_guard lock(stopped.mutex);
    EXPECT_EQ(stopped.played.size(), told);
    EXPECT_EQ(std::count(stopped.played.begin(), stopped.played.end(), -1), 0);
}

TEST_F(PlayBackByTimeTest, SpanWithoutFilesFailsAndPlaysNothing) {
    Seen seen;
    const QB_PlayBackByTimeParam p{sizeof p, 0,      0,     Time(2023, 1, 1, 0, 0, 0), Time(2023, 1, 1, 1, 0, 0),
                                   0,        OnData, &seen, OnPosition,                &seen};
    EXPECT_EQ(QB_PlayBackByTime(login, &p, nullptr), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOTHING_FOUND);
    EXPECT_EQ(QB_PlayBackByTime(login, nullptr, nullptr), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
}

}  // namespace
