// Local sound capture through the exports, with SDL's disk audio driver as the microphone: it
// plays a PCM file the test writes, in real time, so the files stay a fraction of a second long.
// The blocks must reach the talks' callbacks and the broadcast's UDP peer whole and in order.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Quenbry/modules/talk/TalkExportsFixture.h"
#include "exports/LastError.h"
#include "support/ScopedEnvironment.h"

namespace {

namespace fs = std::filesystem;

// Samples without a zero byte, so that the driver's silence after the file's end is never
// taken for them; the seed tells one file from another.
std::vector<uint8_t> Samples(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    // Keeps every byte between 1 and 251 and never 0. The seed shifts the pattern; for example,
    // seed 1 makes the first byte 2.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(1 + (i * 7 + seed) % 251);
    return bytes;
}

using testsupport::ScopedEnvironment;

// Joins the data of the blocks delivered to `talk`, in the order they arrived.
std::vector<uint8_t> Joined(const std::vector<TalkEvents::Event>& blocks, void* talk) {
    std::vector<uint8_t> all;
    for (const TalkEvents::Event& b : blocks)
        if (b.talk == talk) all.insert(all.end(), b.data.begin(), b.data.end());
    return all;
}

bool StartsWith(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& prefix) {
    // Only the start must match, because after the file's end the driver delivers silence.
    return stream.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), stream.begin());
}

class TalkCaptureTest : public TalkExportsTest {
protected:
    void SetUp() override {
        TalkExportsTest::SetUp();
        // The driver is chosen when SDL's audio starts: it must not be running already.
        ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL audio was left running before this test";
        // The process id in the folder name keeps test processes running at the same time apart.
        m_folder = fs::temp_directory_path() / ("qb-capture-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        // Capture is stopped first, so the driver no longer reads the files when they are removed.
        // A -1 from this stop is ignored.
        QB_StopRecord();
        m_input.reset();
        m_driver.reset();
        fs::remove_all(m_folder);
        TalkExportsTest::TearDown();
    }

    // The microphone: SDL's disk driver reading `samples` from a file.
    fs::path Microphone(const char* name, const std::vector<uint8_t>& samples, const char* driver = "disk") {
        const fs::path path = m_folder / name;
        // Empty samples write no file, so the driver has nothing to open.
        if (!samples.empty()) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(samples.data()),
                                                                         static_cast<std::streamsize>(samples.size()));
        m_input.reset();
        m_driver.reset();
        // SDL reads these variables when its audio starts, which is why SetUp requires audio not
        // to be running.
        m_driver.emplace("SDL_AUDIODRIVER", driver);
        m_input.emplace("SDL_DISKAUDIOFILEIN", path.string());
        return path;
    }

    // Whether the process still holds the file open.
    static bool HeldOpen(const fs::path& file) {
        // Looks through this process's open descriptors, as Linux lists them, for a link to the
        // file.
        for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            // The error_code overload gives an empty path for a descriptor that vanishes during
            // the scan, instead of throwing.
            if (fs::read_symlink(fd.path(), error) == file) return true;
        }
        return false;
    }

    QB_HANDLE Talk() {
        // Each talk gets a port that is free at the moment it is asked for.
        QB_TalkParam params = Params(TalkUdpPeer::FreePort());
        return QB_StartTalk(handle, &params, 1);
    }

    // The audio the peer received, joined, until it holds `size` bytes or nothing more comes.
    static std::vector<uint8_t> Received(TalkUdpPeer& peer, size_t size) {
        std::vector<uint8_t> all;
        // Stops early on a receive that times out or a packet that does not parse as audio. The
        // partial result then makes the comparison fail.
        while (all.size() < size) {
            const auto packet = peer.ReceiveRtp();
            if (!packet) break;
            const auto frame = ParseTnavAudio(*packet);
            if (!frame) break;
            all.insert(all.end(), frame->payload.begin(), frame->payload.end());
        }
        return all;
    }

    static void Drain(TalkUdpPeer& peer) {
        // A zero wait throws away what is already queued, so the next capture's comparison starts
        // clean.
        while (peer.ReceiveRtp(0)) {
        }
    }

    fs::path m_folder;
    std::optional<ScopedEnvironment> m_driver;
    std::optional<ScopedEnvironment> m_input;
};

TEST_F(TalkCaptureTest, BlocksReachEveryTalkAndTheBroadcastInOrderAcrossARestart) {
    // A stop before any start is refused with -1.
    EXPECT_EQ(QB_StopRecord(), -1) << "a stop without a start";

    TalkUdpPeer media;
    QB_BroadcastAddr address{};
    address.dwSize = sizeof address;
    std::strcpy(address.szMediaAddr, "127.0.0.1");
    address.nMediaPort = media.Port();
    address.nLocalPort = TalkUdpPeer::FreePort();
    // The broadcast's address must be set before the device joins.
    ASSERT_EQ(QB_SetDeviceMode(handle, QB_TALK_BROADCAST_ADDR, &address), 1);
    ASSERT_EQ(QB_AudioBroadcastAddDev(handle), 1) << std::hex << QB_GetLastError();
    QB_HANDLE first = Talk();
    ASSERT_NE(first, nullptr) << std::hex << QB_GetLastError();

    // 16-bit PCM at 8000 Hz: blocks of 640 bytes.
    const std::vector<uint8_t> wide = Samples(8 * 640, 1);
    const fs::path wideFile = Microphone("wide.pcm", wide);
    ASSERT_EQ(QB_StartRecord(), 1) << std::hex << QB_GetLastError();
    // A second start during a capture still answers 1.
    EXPECT_EQ(QB_StartRecord(), 1) << "a start while capturing";
    // Waits for eight events, one per 640-byte block in the file.
    ASSERT_TRUE(events.WaitFor(QB_TALK_DATA_LOCAL_AUDIO, 8));
    // The broadcast peer must receive exactly the file's bytes.
    EXPECT_EQ(Received(media, wide.size()), wide);
    ASSERT_EQ(QB_StopRecord(), 0);
    EXPECT_EQ(QB_StopRecord(), -1) << "a second stop";
    // A stop also shuts down SDL audio.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the stop left SDL audio running";
    // After the stop, the driver no longer holds the file open.
    EXPECT_FALSE(HeldOpen(wideFile));

    const std::vector<TalkEvents::Event> wideBlocks = events.Of(QB_TALK_DATA_LOCAL_AUDIO);
    for (const TalkEvents::Event& block : wideBlocks) {
        EXPECT_EQ(block.talk, first);
        EXPECT_EQ(block.data.size(), 640u);
    }
    EXPECT_TRUE(StartsWith(Joined(wideBlocks, first), wide));

    // A talk started with 8-bit PCM changes the capture's format: blocks of 320 bytes, to both talks.
    Drain(media);
    // 8-bit PCM at 8000 Hz gives 320-byte blocks.
    QB_TalkAudioFormat narrowFormat{sizeof(QB_TalkAudioFormat), 0, 8000, 8, 40, {0, 0}};
    ASSERT_EQ(QB_SetDeviceMode(handle, QB_TALK_AUDIO_FORMAT, &narrowFormat), 1);
    QB_HANDLE second = Talk();
    ASSERT_NE(second, nullptr) << std::hex << QB_GetLastError();
    const std::vector<uint8_t> narrow = Samples(6 * 320, 2);
    Microphone("narrow.pcm", narrow);
    ASSERT_EQ(QB_StartRecord(), 1) << std::hex << QB_GetLastError();
    // Each of the 6 blocks goes to both talks: 12 new events on top of the first capture's.
    ASSERT_TRUE(events.WaitFor(QB_TALK_DATA_LOCAL_AUDIO, wideBlocks.size() + 2 * 6));
    EXPECT_EQ(Received(media, narrow.size()), narrow);
    ASSERT_EQ(QB_StopRecord(), 0);

    std::vector<TalkEvents::Event> narrowBlocks = events.Of(QB_TALK_DATA_LOCAL_AUDIO);
    // Drops the first capture's events, which come first because Of keeps their order.
    narrowBlocks.erase(narrowBlocks.begin(), narrowBlocks.begin() + static_cast<std::ptrdiff_t>(wideBlocks.size()));
    for (const TalkEvents::Event& block : narrowBlocks) EXPECT_EQ(block.data.size(), 320u);
    EXPECT_TRUE(StartsWith(Joined(narrowBlocks, first), narrow));
    EXPECT_TRUE(StartsWith(Joined(narrowBlocks, second), narrow));

    EXPECT_EQ(QB_StopTalk(first), 0);
    EXPECT_EQ(QB_StopTalk(second), 0);
    EXPECT_EQ(QB_AudioBroadcastDelDev(handle), 1);
}

TEST_F(TalkCaptureTest, NoDeviceOrOneThatFailsToOpenLeavesNothingOpenAndIsLogged) {
    QB_LogOpenParam log{};
    log.dwSize = sizeof log;
    log.bSetFilePath = 1;
    // The log file goes in the test's folder, which TearDown removes.
    std::snprintf(log.szLogFilePath, sizeof log.szLogFilePath, "%s/sdk.log", m_folder.c_str());
    ASSERT_EQ(QB_LogOpen(&log), 1);

    struct Case {
        const char* driver;
        bool fileExists;
        const char* what;
    };
    // Two failures: a driver SDL does not know, and the disk driver with no input file.
    for (const Case& c : {Case{"no-such-driver", true, "no capture device"},
                          Case{"disk", false, "a device that fails to open"}}) {
        Microphone(c.what, c.fileExists ? Samples(640, 3) : std::vector<uint8_t>{}, c.driver);
        // Clearing the error first means the -1 read back can only come from this start.
        SetSdkLastError(0);
        EXPECT_EQ(QB_StartRecord(), 0) << c.what;
        EXPECT_EQ(QB_GetLastError(), -1) << c.what;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << c.what << ": SDL audio left running";
        // A -1 here shows the failed start left no capture open.
        EXPECT_EQ(QB_StopRecord(), -1) << c.what << ": a capture was left open";
    }
    QB_LogClose();

    std::string text;
    // Collects the text of every .log file in the folder.
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        if (entry.path().extension() != ".log") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t lines = 0;
    // Each search starts one character after the last match, so every line is counted once. Each
    // failed case adds one.
    for (size_t at = text.find("local sound capture could not start"); at != std::string::npos;
         at = text.find("local sound capture could not start", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << text;
}

TEST_F(TalkCaptureTest, ATalkCallbackMayStopTheCapture) {
    struct Stopper {
        std::mutex lock;
        std::condition_variable done;
        std::optional<int32_t> result;
        static int32_t Callback(void*, int32_t kind, const uint8_t*, int32_t, int32_t, void* user) {
            auto* self = static_cast<Stopper*>(user);
            // Other kinds of events are ignored.
            if (kind != QB_TALK_DATA_LOCAL_AUDIO) return 0;
            // Stops the capture from inside the talk callback.
            const int32_t stopped = QB_StopRecord();
            std::lock_guard guard(self->lock);
            // Keeps only the first answer, because later blocks already in flight may call again
            // and get -1.
            if (!self->result) self->result = stopped;
            self->done.notify_all();
            return 0;
        }
    } stopper;
    Microphone("short.pcm", Samples(4 * 640, 5));
    QB_TalkParam params = Params(TalkUdpPeer::FreePort());
    params.pfnCallback = &Stopper::Callback;
    params.pUser = &stopper;
    QB_HANDLE talk = QB_StartTalk(handle, &params, 1);
    ASSERT_NE(talk, nullptr) << std::hex << QB_GetLastError();
    ASSERT_EQ(QB_StartRecord(), 1) << std::hex << QB_GetLastError();
    {
        std::unique_lock guard(stopper.lock);
        // A 5-second limit, so a stop that hangs inside the callback fails the test instead of
        // blocking it.
        ASSERT_TRUE(stopper.done.wait_for(guard, std::chrono::seconds(5), [&] { return stopper.result.has_value(); }));
        // The stop made from the callback succeeded.
        EXPECT_EQ(*stopper.result, 0);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(QB_StopRecord(), -1);
    EXPECT_EQ(QB_StopTalk(talk), 0);
}

TEST_F(TalkCaptureTest, CleanupEndsACaptureStillRunning) {
    // Long enough to be still playing when the library is cleaned up.
    const fs::path file = Microphone("long.pcm", Samples(50 * 640, 4));
    QB_HANDLE talk = Talk();
    ASSERT_NE(talk, nullptr) << std::hex << QB_GetLastError();
    ASSERT_EQ(QB_StartRecord(), 1) << std::hex << QB_GetLastError();
    ASSERT_TRUE(events.WaitFor(QB_TALK_DATA_LOCAL_AUDIO, 1));
    // The driver has the file open while capturing, and the check after cleanup relies on that.
    ASSERT_TRUE(HeldOpen(file));

    QB_Logout(handle);
    // Cleared because the handle no longer names a login after the logout.
    handle = nullptr;
    QB_Cleanup();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the capture outlived the library";
    EXPECT_FALSE(HeldOpen(file));
    // The library is started again. A stop then finds no capture left over from before the
    // cleanup.
    ASSERT_EQ(QB_Startup(2), 1);
    EXPECT_EQ(QB_StopRecord(), -1);
}

}  // namespace
