// The talk transmitter against plain UDP sockets on loopback.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "TalkUdpPeer.h"
#include "modules/talk/RTPUdpMediaTransmiter.h"

namespace {

// Collects the frames the transmitter hands to its callback. The mutex guards them, and the
// condition variable lets the test thread wait for a count.
struct Received {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::vector<uint8_t>> frames;

    static int32_t Callback(CRTPUdpMediaTransmiter*, const uint8_t* data, uint32_t size, const int32_t* type,
                            void* context) {
        auto* self = static_cast<Received*>(context);
        // Every frame these tests deliver is audio, marked 'A'.
        EXPECT_EQ(*type, 'A');
        std::lock_guard guard(self->lock);
        self->frames.emplace_back(data, data + size);
        self->changed.notify_all();
        return 0;
    }
    bool WaitFor(size_t count) {
        std::unique_lock guard(lock);
        // Waits at most 5 seconds and returns false if the count is not reached by then.
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return frames.size() >= count; });
    }
};

struct TransmiterCloser {
    // Frees the transmitter through its own Release.
    void operator()(CRTPUdpMediaTransmiter* t) const { t->Release(); }
};
using TransmiterPtr = std::unique_ptr<CRTPUdpMediaTransmiter, TransmiterCloser>;

TEST(RTPUdpMediaTransmiter, SendsTnavAudioWithRisingSequenceAndDropsBadBlocks) {
    TalkUdpPeer device;
    // With these flags only the audio port is bound, which the check below shows.
    TransmiterPtr talk(new CRTPUdpMediaTransmiter(true, false));
    const uint16_t port = TalkUdpPeer::FreePort();
    // Audio goes on `port` and video on the next port up.
    talk->SetPorts(port, static_cast<uint16_t>(port + 1));
    talk->SetPeer("127.0.0.1", device.Port(), 0);
    ASSERT_EQ(talk->Start(), 0);
    EXPECT_TRUE(talk->Started());

    // Audio only: the video port is still free.
    EXPECT_NO_THROW(TalkUdpPeer("0.0.0.0", static_cast<uint16_t>(port + 1)));

    // Fills the block with i * 7 so the received payload can be compared byte for byte.
    std::vector<uint8_t> block(320);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
    talk->SendAudio(block.data(), static_cast<uint32_t>(block.size()));
    // One byte over the limit, so this block must be dropped.
    std::vector<uint8_t> tooLong(CRTPUdpMediaTransmiter::kMaxAudioBlock + 1, 1);
    talk->SendAudio(tooLong.data(), static_cast<uint32_t>(tooLong.size()));
    talk->SendAudio(nullptr, 10);
    talk->SendAudio(block.data(), 0);
    // The buffer is reused, so the 3-byte block carries 0xEE, 7 and 14.
    block[0] = 0xEE;
    talk->SendAudio(block.data(), 3);

    const auto first = device.ReceiveRtp();
    ASSERT_TRUE(first);
    // 44 bytes of framing around the 320-byte payload.
    ASSERT_EQ(first->size(), 320u + 44u);
    const auto a = ParseTnavAudio(*first);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->payload.size(), 320u);
    const auto second = device.ReceiveRtp();
    ASSERT_TRUE(second);
    const auto b = ParseTnavAudio(*second);
    ASSERT_TRUE(b);  // the over-long, null and empty blocks were never sent
    EXPECT_EQ(b->payload, std::vector<uint8_t>({0xEE, 7, 14}));
    EXPECT_GT(b->sequence, a->sequence);
    // Nothing else arrives within 100 ms, which shows the three bad blocks were dropped rather
    // than sent late.
    EXPECT_FALSE(device.ReceiveRtp(100));
}

TEST(RTPUdpMediaTransmiter, TakesAudioOnlyFromTheDevicesAddress) {
    // Two different addresses on loopback tell the device apart from the stranger.
    TalkUdpPeer device("127.0.0.1");
    TalkUdpPeer stranger("127.0.0.2");
    Received received;
    TransmiterPtr talk(new CRTPUdpMediaTransmiter(true, true));
    const uint16_t port = TalkUdpPeer::FreePort();
    talk->SetPorts(port, static_cast<uint16_t>(port + 1));
    // The callback is set before Start, so no frame can arrive before there is somewhere to
    // deliver it.
    talk->SetCallback(&Received::Callback, &received);
    talk->SetPeer("127.0.0.1", device.Port(), 0);
    ASSERT_EQ(talk->Start(), 0);
    // Both directions are bound on every local address.
    EXPECT_THROW(TalkUdpPeer("127.0.0.1", static_cast<uint16_t>(port + 1)), std::runtime_error);

    // The stranger's frame is sent first. Only the device's frame is delivered, so the stranger's
    // was dropped, not queued.
    stranger.SendRtp(port, {9, 9, 9});
    device.SendRtp(port, {1, 2, 3, 4});
    ASSERT_TRUE(received.WaitFor(1));
    // Holds the lock while reading, since the receive thread can still call the callback.
    std::lock_guard guard(received.lock);
    ASSERT_EQ(received.frames.size(), 1u);
    EXPECT_EQ(received.frames[0], std::vector<uint8_t>({1, 2, 3, 4}));
}

TEST(RTPUdpMediaTransmiter, SequenceIsSharedAndUnique) {
    // The counter is shared by the whole process. After 4 threads × 1000 calls, the next value is
    // a + 4001 only if no increment was lost between threads.
    const uint32_t a = NextTalkFrameSequence();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i) NextTalkFrameSequence();
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(NextTalkFrameSequence(), a + 4001);
}

}  // namespace
