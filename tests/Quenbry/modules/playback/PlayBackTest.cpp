// Playback of a recorded file against the scripted RTSP peer and GStreamer's RTSP server: frames,
// the end of the file told once and in order (a closed connection, the server's BYE, silence),
// and the controls as the server sees them.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "Quenbry/modules/recordfind/RecorderFixture.h"
#include "core/ModuleSlots.h"
#include "exports/ExportPatterns.h"
#include "modules/playback/PlayBackFunMdl.h"
#include "support/LocalZone.h"
#include "support/PeerProcess.h"

using namespace std::chrono_literals;
using testsupport::PeerProcess;

namespace {

using namespace recorder;

// Shared by all three callbacks of one playback. Each callback locks the mutex and notifies
// `changed`, so `Wait` sees a consistent view. `events` gets "disconnect" from OnDisconnect and
// "end" from a state of 2, so the order of the two can be checked.
struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    int frames = 0;
    std::vector<std::string> events;  // "disconnect", "state1", "state2"
    QB_PlayBackState last{};

    template <class Pred>
    bool Wait(Pred pred) {
        std::unique_lock lock(mutex);
        // Waits at most five seconds for the predicate and returns false on timeout, so
        // ASSERT_TRUE(seen.Wait(...)) fails the test instead of hanging.
        return changed.wait_for(lock, 5s, pred);
    }
};

int32_t OnData(void*, const uint8_t*, int32_t, int32_t, void* user) {
    auto* s = static_cast<Seen*>(user);
    std::lock_guard lock(s->mutex);
    ++s->frames;
    // Notifying on every frame lets waits such as "frames >= 5" wake as soon as the count is
    // reached.
    s->changed.notify_all();
    return 0;
}

void OnState(void*, const QB_PlayBackState* state, void* user) {
    auto* s = static_cast<Seen*>(user);
    std::lock_guard lock(s->mutex);
    // Only state 2 is recorded as an event. Every state still replaces `last`, so the tests can
    // read the final state's fields.
    if (state->nState == 2) s->events.push_back("end");
    s->last = *state;
    s->changed.notify_all();
}

int32_t OnDisconnect(void*, int32_t, int32_t, void* user) {
    auto* s = static_cast<Seen*>(user);
    std::lock_guard lock(s->mutex);
    s->events.push_back("disconnect");
    s->changed.notify_all();
    return 0;
}

class PlayBackTest : public RecorderTest {
protected:
    QB_HANDLE Play(const PeerProcess& peer, Seen& seen) {
        std::snprintf(url.szUrl, sizeof url.szUrl, "rtsp://127.0.0.1:%u/mnt/sd/2024-03-15/000/00.00.00.tnv",
                      peer.Port());
        url.dwSize = sizeof url;
        // The same Seen receives data, state and disconnect callbacks. The unnamed seventh field
        // is passed as nullptr.
        const QB_PlayBackParam p{sizeof p, &url, OnData, &seen, OnState, &seen, nullptr, OnDisconnect, &seen};
        return QB_PlayBack(login, &p, nullptr);
    }
    // The Range and Scale of the next PLAY the peer received.
    static std::string NextPlay(PeerProcess& peer) {
        for (std::string line = peer.ReadLine(5000); !line.empty(); line = peer.ReadLine(5000))
            if (line.rfind("HDR ", 0) == 0) return line.substr(4);
        return "<none>";
    }
    QB_PlayUrlRecord url{};
};

TEST_F(PlayBackTest, UrlNamesTheDeviceAndTheFile) {
    QB_RecordFileInfo file = Empty();
    std::strcpy(file.stuFileName.szName, "/mnt/sd/2024-03-15/000/00.00.00.tnv");
    const QB_PlayBackUrlQuery query{sizeof query, &file};
    QB_PlayUrlRecord out{sizeof out, {}};
    ASSERT_EQ(QB_QueryPlayBackURL(login, &query, &out), 1);
    // The device address is joined to the file name without a port. The file name's own leading
    // slash gives the doubled slash after the host.
    EXPECT_STREQ(out.szUrl, "rtsp://127.0.0.1//mnt/sd/2024-03-15/000/00.00.00.tnv");
}

TEST_F(PlayBackTest, EndOfTheFileIsToldOnceDisconnectFirst) {
    PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", "recording-end"});
    Seen seen;
    QB_HANDLE play = Play(peer, seen);
    ASSERT_NE(play, nullptr) << std::hex << QB_GetLastError();
    // Two events are expected, the disconnect and then the end. Waiting for both means the
    // assertions below see the finished sequence.
    ASSERT_TRUE(seen.Wait([&] { return seen.events.size() >= 2; }));
    {
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.frames, 5);
        EXPECT_EQ(seen.events, (std::vector<std::string>{"disconnect", "end"}));
        EXPECT_EQ(seen.last.nState, 2u);
        // The end state carries an empty time; a year of 0 shows no position was filled in.
        EXPECT_EQ(seen.last.stuTime.nYear, 0);
    }
    EXPECT_EQ(QB_StopPlayBack(play), 0);
    std::lock_guard lock(seen.mutex);
    // Stopping after the end adds no third event, so the end is told exactly once.
    EXPECT_EQ(seen.events.size(), 2u);
}

// GStreamer's RTSP server keeps the connection open after a recorded file: its RTCP BYE ends
// the playback, well before the silence interval, and the end is told once, disconnect first.
TEST_F(PlayBackTest, ServerThatKeepsTheConnectionEndsTheFileWithItsBye) {
    PeerProcess server("rtsp/gst_rtsp_peer.py", {"--fps", "10", "--seconds", "1", "--mount",
                                                  "/mnt/sd/2024-03-15/000/00.00.00.tnv"});
    Seen seen;
    QB_HANDLE play = Play(server, seen);
    ASSERT_NE(play, nullptr) << std::hex << QB_GetLastError();
    ASSERT_TRUE(seen.Wait([&] { return seen.events.size() >= 2; })) << seen.frames << " frames, no end";
    {
        std::lock_guard lock(seen.mutex);
        // Ten frames is the server's 10 fps times one second, the whole mounted file.
        EXPECT_EQ(seen.frames, 10);
        EXPECT_EQ(seen.events, (std::vector<std::string>{"disconnect", "end"}));
        EXPECT_EQ(seen.last.nState, 2u);
    }
    EXPECT_EQ(QB_StopPlayBack(play), 0);
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.events.size(), 2u);
}

// A server that sends no BYE and keeps the connection: the file ends after the silence interval
// while playing, never while paused.
TEST_F(PlayBackTest, SilenceWhilePlayingEndsTheFileButAPauseDoesNot) {
    // This guard shortens the silence interval to 500 ms for this test. Its destructor restores
    // the module's default even when an ASSERT returns early, so later tests keep the normal
    // interval.
    struct ShortSilence {
        CPlayBackFunMdl* module = exports::ModuleAt<CPlayBackFunMdl>(kSlotPlayBack);
        ShortSilence() { module->SetRecordingSilenceMs(500); }
        ~ShortSilence() { module->SetRecordingSilenceMs(CPlayBackFunMdl::kRecordingSilenceMs); }
    } shortSilence;
    PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", "recording"});
    Seen seen;
    QB_HANDLE play = Play(peer, seen);
    ASSERT_NE(play, nullptr) << std::hex << QB_GetLastError();
    ASSERT_TRUE(seen.Wait([&] { return seen.frames >= 5; }));
    EXPECT_EQ(QB_PausePlayBack(play, 1), 1);
    std::unique_lock paused(seen.mutex);
    // The pause lasts 1500 ms, three times the shortened interval. wait_for returning false means
    // no event came, so silence while paused did not end the file.
    EXPECT_FALSE(seen.changed.wait_for(paused, 1500ms, [&] { return !seen.events.empty(); }));
    paused.unlock();

    EXPECT_EQ(QB_PausePlayBack(play, 0), 1);  // the peer sends five more units, then nothing
    ASSERT_TRUE(seen.Wait([&] { return seen.events.size() >= 2; }));
    {
        std::lock_guard lock(seen.mutex);
        // Five frames came before the pause and five after the resume; the end follows the silence
        // that comes after them.
        EXPECT_EQ(seen.frames, 10);
        EXPECT_EQ(seen.events, (std::vector<std::string>{"disconnect", "end"}));
    }
    EXPECT_EQ(QB_StopPlayBack(play), 0);
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.events.size(), 2u);
}

TEST_F(PlayBackTest, ControlsReachTheServerAsItsClockAndScale) {
    LocalZone zone("JST-9");  // nine hours east of UTC, no daylight saving
    PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", "recording"});
    Seen seen;
    QB_HANDLE play = Play(peer, seen);
    ASSERT_NE(play, nullptr) << std::hex << QB_GetLastError();
    // Each expected string is the Range, then the Scale of one PLAY. The first PLAY starts at 0
    // and sends no Scale ("-").
    EXPECT_EQ(NextPlay(peer), "npt=0.000- -");
    ASSERT_TRUE(seen.Wait([&] { return seen.frames >= 5; }));

    // Step -2 maps to speed 0.25 backward, which goes out as Scale -0.250. Step 1 maps to 2.0,
    // which goes out as "2.000".
    EXPECT_EQ(QB_SetPlayBackSpeed(play, -2), 1);
    EXPECT_EQ(NextPlay(peer), "- -0.250");
    EXPECT_EQ(QB_SetPlayBackSpeed(play, 1), 1);
    EXPECT_EQ(NextPlay(peer), "- 2.000");
    EXPECT_EQ(QB_PausePlayBack(play, 1), 1);
    EXPECT_EQ(QB_PausePlayBack(play, 0), 1);
    // Resuming sends a PLAY with no Range that repeats the current scale of 2.000.
    EXPECT_EQ(NextPlay(peer), "- 2.000");

    const QB_PlayBackTime at{sizeof at, Time(2024, 3, 15, 9, 30, 0)};
    EXPECT_EQ(QB_SeekPlayBack(play, &at), 1) << std::hex << QB_GetLastError();
    // 09:30 local in JST-9 is 00:30 UTC. The seek goes out as a clock Range in UTC and keeps the
    // scale.
    EXPECT_EQ(NextPlay(peer), "clock=20240315T003000Z- 2.000");

    // Without a window there is no render to step or to read the time of.
    EXPECT_EQ(QB_StepPlayBack(play, 1), 0);
    QB_PlayBackTime osd{sizeof osd, {32, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(QB_GetPlayBackOSDTime(play, &osd), 0);
    EXPECT_EQ(QB_StopPlayBack(play), 0);
    // After the stop, the handle is gone, so later controls fail with an invalid-handle error.
    EXPECT_EQ(QB_SetPlayBackSpeed(play, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

TEST(PlaySpeed, StepsArePowersOfTwoBackwardBelowZero) {
    const struct {
        int32_t step;
        float speed;
        uint32_t backward;
    } cases[] = {{0, 1.0f, 0}, {1, 2.0f, 0}, {2, 4.0f, 0}, {-1, 0.5f, 1}, {-2, 0.25f, 1}};
    for (const auto& c : cases) {
        const PlaySpeed s = SpeedFromStep(c.step);
        EXPECT_EQ(s.speed, c.speed) << c.step;
        EXPECT_EQ(s.backward, c.backward) << c.step;
    }
}

}  // namespace
