/*
 * Drives the play library's stream ports end to end. Each test gets port 40 from the Port fixture,
 * which opens it, hooks the decode, display and draw callbacks to one Seen counter and starts
 * playing; TearDown stops and then closes it. The input is the H.264 sample from H264Sample,
 * 176x144 and 20 frames, fed one access unit per PLAY_InputData call, either bare or wrapped in a
 * TNAV frame. The tests then check the picture size, the BMP snapshot, silence after Stop, and the
 * open, buffer, colour and sound-share rules on port 41.
 */
#include "ostryplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>

#include "TNFrame.h"
#include "port/ostryplay/H264Sample.h"

namespace {

// Shared by the three callbacks and the test thread, so every counter and size is read and written
// under mutex; changed wakes WaitDecoded.
struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    int decoded = 0, displayed = 0, drawn = 0;
    uint32_t width = 0, height = 0;

    // Returns false after 20 seconds rather than hanging if pictures stop coming; it needs both
    // counts to reach count.
    bool WaitDecoded(int count) {
        std::unique_lock lock(mutex);
        // The draw callback comes last for each picture.
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return decoded >= count && drawn >= count; });
    }
};

// Takes the width from the frame data and the height from the frame info, so the size checks cover
// both structures; it wakes WaitDecoded.
void OnDecode(int32_t, const PLAY_FrameData* data, const PLAY_FrameInfo* info, void* user) {
    auto* s = static_cast<Seen*>(user);
    std::lock_guard lock(s->mutex);
    ++s->decoded;
    s->width = data->nWidth;
    s->height = info->nHeight;
    s->changed.notify_all();
}
// Only counts, with no notify: displayed is read only after WaitDecoded has returned.
void OnDisplay(int32_t, const uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, void* user) {
    auto* s = static_cast<Seen*>(user);
    std::lock_guard lock(s->mutex);
    ++s->displayed;
}
void OnDraw(int32_t, void*, void* user) {
    auto* s = static_cast<Seen*>(user);
    std::lock_guard lock(s->mutex);
    ++s->drawn;
    s->changed.notify_all();
}

// Made once per process by the static local and shared by every test, because each Make runs a
// peer process to encode the stream.
const std::vector<h264sample::Unit>& Sample() {
    static const auto units = h264sample::Make(176, 144, 20);
    return units;
}

// ComputeLengths must come first: it gives the whole frame's length to size the buffer and sets
// header to the offset where the unit is copied, before Write fills in the frame around it.
std::vector<uint8_t> Tnav(const h264sample::Unit& unit) {
    CTNFrame f;
    f.SetFrameType('P');
    uint32_t header = 0;
    std::vector<uint8_t> frame(f.ComputeLengths(static_cast<uint32_t>(unit.size()), &header));
    std::memcpy(frame.data() + header, unit.data(), unit.size());
    f.Write(frame.data());
    return frame;
}

class Port : public ::testing::Test {
protected:
    static constexpr int32_t kPort = 40;
    void SetUp() override {
        ASSERT_FALSE(Sample().empty());
        // The callbacks are set between open and Play, so the first picture already reaches Seen.
        ASSERT_EQ(PLAY_OpenStream(kPort, nullptr, 0, 0xE1000), 1);
        PLAY_SetDecodeCallBack(kPort, OnDecode, &seen);
        PLAY_SetDisplayCallBack(kPort, OnDisplay, &seen);
        PLAY_RigisterDrawFun(kPort, OnDraw, &seen);
        ASSERT_EQ(PLAY_Play(kPort, nullptr), 1);
    }
    // Stop comes before CloseStream, matching the order the library's calls take in the tests
    // below.
    void TearDown() override {
        PLAY_Stop(kPort);
        PLAY_CloseStream(kPort);
    }
    Seen seen;
};

}  // namespace

TEST_F(Port, DecodesAccessUnitsAndCatchesTheLastPicture) {
    // Each access unit is one input call and each must be accepted.
    for (const auto& unit : Sample()) ASSERT_EQ(PLAY_InputData(kPort, unit.data(), static_cast<uint32_t>(unit.size())), 1);
    ASSERT_TRUE(seen.WaitDecoded(static_cast<int>(Sample().size())));
    EXPECT_EQ(seen.width, 176u);
    EXPECT_EQ(seen.height, 144u);
    {
        std::lock_guard lock(seen.mutex);
        // Every decoded picture was also displayed and drawn exactly once.
        EXPECT_EQ(seen.displayed, seen.decoded);
        EXPECT_EQ(seen.drawn, seen.decoded);
    }
    const std::string path = ::testing::TempDir() + "/ostryplay_pic.bmp";
    // The snapshot is a BMP: the 54 bytes read are its file and info headers, with width and
    // height as little-endian 32-bit values at offsets 18 and 22.
    ASSERT_EQ(PLAY_CatchPic(kPort, path.c_str()), 1);
    std::ifstream bmp(path, std::ios::binary);
    uint8_t header[54] = {};
    bmp.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[0], 'B');
    int32_t width = 0, height = 0;
    std::memcpy(&width, header + 18, 4);
    std::memcpy(&height, header + 22, 4);
    EXPECT_EQ(width, 176);
    EXPECT_EQ(height, 144);

    uint8_t time[24];
    int32_t returned = 0;
    // Info type 1 into a 24-byte buffer must fill all 24 bytes.
    ASSERT_EQ(PLAY_QueryInfo(kPort, 1, time, sizeof time, &returned), 1);
    EXPECT_EQ(returned, 24);
    // A null path is refused even on a port that has pictures.
    EXPECT_EQ(PLAY_CatchPic(kPort, nullptr), 0);
}

// The same units inside TNAV frames must decode to the same count and size, so the port takes the
// payload out of each frame.
TEST_F(Port, TnavFramesAreUnwrapped) {
    for (const auto& unit : Sample()) {
        const auto frame = Tnav(unit);
        ASSERT_EQ(PLAY_InputData(kPort, frame.data(), static_cast<uint32_t>(frame.size())), 1);
    }
    ASSERT_TRUE(seen.WaitDecoded(static_cast<int>(Sample().size())));
    EXPECT_EQ(seen.width, 176u);
}

TEST_F(Port, NothingIsCalledBackAfterStop) {
    // Results are ignored here: this test is only about what happens after Stop.
    for (const auto& unit : Sample()) PLAY_InputData(kPort, unit.data(), static_cast<uint32_t>(unit.size()));
    ASSERT_EQ(PLAY_Stop(kPort), 1);
    int decoded = 0;
    {
        std::lock_guard lock(seen.mutex);
        // Snapshot taken after Stop returns: any decode counted past this value is a callback
        // after Stop.
        decoded = seen.decoded;
    }
    for (const auto& unit : Sample()) PLAY_InputData(kPort, unit.data(), static_cast<uint32_t>(unit.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a stopped port must stay silent
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.decoded, decoded);
}

TEST(Ostryplay, PortRulesColoursAndBufferLimit) {
    // Port 41 is not open yet, so input is refused.
    EXPECT_EQ(PLAY_InputData(41, reinterpret_cast<const uint8_t*>("x"), 1), 0);  // not open
    // PLAY_MAX_PORT is one past the last port that can be opened.
    EXPECT_EQ(PLAY_OpenStream(PLAY_MAX_PORT, nullptr, 0, 100), 0);
    ASSERT_EQ(PLAY_OpenStream(41, nullptr, 0, 100), 1);
    EXPECT_EQ(PLAY_OpenStream(41, nullptr, 0, 100), 0);  // already open
    const std::vector<uint8_t> bytes(60, 0);
    // The buffer given at open is 100 bytes: 60 fit, a second 60 would make 120 and is refused.
    EXPECT_EQ(PLAY_InputData(41, bytes.data(), 60), 1);
    EXPECT_EQ(PLAY_InputData(41, bytes.data(), 60), 0);  // past the buffer given at open
    EXPECT_EQ(PLAY_SetColor(41, 0, 1, 64, 128, 0), 1);
    // A first colour value of 129 is refused while 1 is taken; GetColor then still reads back the
    // accepted 1, 64, 128, 0.
    EXPECT_EQ(PLAY_SetColor(41, 0, 129, 64, 128, 0), 0);
    int32_t b, c, s, h;
    ASSERT_EQ(PLAY_GetColor(41, 0, &b, &c, &s, &h), 1);
    EXPECT_EQ((std::vector<int32_t>{b, c, s, h}), (std::vector<int32_t>{1, 64, 128, 0}));
    // Sound share can be turned on once; a second call while on returns 0.
    EXPECT_EQ(PLAY_PlaySoundShare(41), 1);
    EXPECT_EQ(PLAY_PlaySoundShare(41), 0);  // already on
    EXPECT_EQ(PLAY_StopSoundShare(41), 1);
    EXPECT_EQ(PLAY_CloseStream(41), 1);
    // A second close of the same port returns 0.
    EXPECT_EQ(PLAY_CloseStream(41), 0);
}
