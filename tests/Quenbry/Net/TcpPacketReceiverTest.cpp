// The receiving half of a device connection without a socket: buffering, one packet per poll,
// the callbacks, the login answer and what a connection loss throws away.
#include "Net/TcpPacketReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QBProtocolStack/wire/TnipTestPackets.h"

namespace {

struct Owner {
    std::vector<std::vector<uint8_t>> packets;
    uint32_t bytes = 0;
    int lost = 0;
    int restored = 0;
    size_t packetsAtLoss = 0;
};

int32_t OnLost(void* u) {
    auto* owner = static_cast<Owner*>(u);
    owner->packetsAtLoss = owner->packets.size();
    return ++owner->lost;
}
int32_t OnRestored(void* u) { return ++static_cast<Owner*>(u)->restored; }
int32_t OnPacket(const uint8_t* p, uint32_t n, void* u) {
    static_cast<Owner*>(u)->packets.emplace_back(p, p + n);
    return 1;
}
int32_t OnBytes(const uint8_t*, uint32_t n, void* u) {
    static_cast<Owner*>(u)->bytes += n;
    return 1;
}

struct ReceiverTest : ::testing::Test {
    CTcpPacketReceiver receiver;
    Owner owner;
    std::vector<uint8_t> scratch = std::vector<uint8_t>(kPollBufferSize);

    void SetUp() override {
        ASSERT_EQ(receiver.SetRecvBuffer(256000), 1);
        receiver.SetCallbacks(OnLost, OnRestored, OnPacket, OnBytes, &owner);
    }
    void Give(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(receiver.OnData(bytes.data(), static_cast<int32_t>(bytes.size())), 1);
    }
    int Drain() {
        int polls = 0;
        while (receiver.OnPoll(scratch.data(), kPollBufferSize) == 0) ++polls;
        return polls;
    }
};

}  // namespace

TEST_F(ReceiverTest, OnePacketPerPollToTheOwner) {
    const auto a = MakeTestPacket("{\"result\":true}", {.requestId = 40});
    const auto b = MakeTestPacket("{\"params\":{\"SID\":1}}", {.requestId = 41});
    std::vector<uint8_t> both = a;
    Append(both, b);
    Give(both);
    EXPECT_EQ(receiver.OnPoll(scratch.data(), kPollBufferSize), 0);
    EXPECT_EQ(owner.packets.size(), 1u);
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(owner.packets, (std::vector<std::vector<uint8_t>>{a, b}));
    EXPECT_EQ(owner.bytes, a.size() + b.size());

    // Unhooked: packets are cut but go nowhere.
    receiver.SetCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    Give(a);
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(owner.packets.size(), 2u);
}

TEST_F(ReceiverTest, AnIdleReceiverHoldsNoReassemblyMemoryAndAHalfPacketIsKept) {
    const auto packet = MakeTestPacket(std::string(300, 'p'), {.requestId = 42});
    Give(packet);
    Drain();
    EXPECT_EQ(owner.packets.size(), 1u);
    EXPECT_EQ(receiver.BufferedBytesAllocated(), 0u);

    const std::vector<uint8_t> head(packet.begin(), packet.begin() + 100);
    const std::vector<uint8_t> rest(packet.begin() + 100, packet.end());
    Give(head);
    Drain();
    EXPECT_GT(receiver.BufferedBytesAllocated(), 0u);  // the half packet stays
    Give(rest);
    Drain();
    ASSERT_EQ(owner.packets.size(), 2u);
    EXPECT_EQ(owner.packets[1], packet);
    EXPECT_EQ(receiver.BufferedBytesAllocated(), 0u);
}

TEST_F(ReceiverTest, WithoutBufferBytesAreDropped) {
    CTcpPacketReceiver bare;
    const auto a = MakeTestPacket("{}");
    EXPECT_EQ(bare.OnData(a.data(), static_cast<int32_t>(a.size())), 1);
    EXPECT_EQ(bare.OnPoll(scratch.data(), kPollBufferSize), 1);
    EXPECT_EQ(bare.SetRecvBuffer(0), -1);
    EXPECT_EQ(bare.SetRecvBuffer(100), 1);
    EXPECT_EQ(bare.SetRecvBuffer(100), -1);
    EXPECT_EQ(bare.BufferedBytesAllocated(), 0u);
}

TEST_F(ReceiverTest, LoginAnswerIsOnlyTheAnswerTheLoginStepWaitsFor) {
    uint8_t answer[600];
    // Nothing is captured while no login step waits.
    Give(MakeTestPacket("{\"result\":true}", {.requestId = 1}));
    Drain();
    EXPECT_EQ(OsWaitEvent(receiver.LoginEvent(), 0), 258);
    EXPECT_EQ(receiver.CopyLoginAnswer(answer, sizeof(answer)), -1);

    receiver.ExpectLoginAnswer(2);
    // Another request's answer, and a notification carrying the step's id, are not it.
    Give(MakeTestPacket("{\"result\":true}", {.requestId = 77}));
    Give(MakeTestPacket("{\"method\":\"client.notify\",\"params\":{\"SID\":1}}", {.requestId = 2}));
    Drain();
    EXPECT_EQ(OsWaitEvent(receiver.LoginEvent(), 0), 258);

    const std::string body = "{\"result\":true," + std::string(511 - 16, ' ') + "}";
    ASSERT_EQ(body.size(), 511u);
    Give(MakeTestPacket(body, {.requestId = 2}));
    Drain();
    EXPECT_EQ(OsWaitEvent(receiver.LoginEvent(), 0), 0);
    ASSERT_EQ(receiver.CopyLoginAnswer(answer, sizeof(answer)), 511);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(answer)), body);  // zero-terminated

    // A later packet with the same id leaves the captured answer alone.
    Give(MakeTestPacket("{\"result\":false}", {.requestId = 2}));
    Drain();
    EXPECT_EQ(receiver.CopyLoginAnswer(answer, sizeof(answer)), 511);

    receiver.ExpectLoginAnswer(1);
    EXPECT_EQ(OsWaitEvent(receiver.LoginEvent(), 0), 258);
    Give(MakeTestPacket(std::string(512, 'b'), {.requestId = 1}));  // too long for the area
    Drain();
    EXPECT_EQ(OsWaitEvent(receiver.LoginEvent(), 0), 258);

    receiver.ExpectLoginAnswer(0);
    const auto legacy = MakeLegacyPacket(5);
    Give(legacy);
    Drain();
    EXPECT_EQ(OsWaitEvent(receiver.LoginEvent(), 0), 0);
    ASSERT_EQ(receiver.CopyLoginAnswer(answer, sizeof(answer)), 32);
    EXPECT_EQ(std::vector<uint8_t>(answer, answer + 32), legacy);
}

TEST_F(ReceiverTest, ConnectionLossForgetsHalfPacketsAndTheLoginEvent) {
    const auto a = MakeTestPacket("{\"result\":true}", {.requestId = 1});
    Give(std::vector<uint8_t>(a.begin(), a.begin() + 20));
    OsSetEvent(receiver.LoginEvent());
    receiver.OnConnectionLost();
    EXPECT_EQ(owner.lost, 1);
    EXPECT_EQ(OsWaitEvent(receiver.LoginEvent(), 0), 258);
    // The rest of the old packet after the loss is not joined to its start.
    Give(std::vector<uint8_t>(a.begin() + 20, a.end()));
    Give(a);
    Drain();
    ASSERT_FALSE(owner.packets.empty());
    EXPECT_EQ(owner.packets.back(), a);
    receiver.OnConnectionRestored();
    EXPECT_EQ(owner.restored, 1);

    // A login step that waits is woken by a loss, and finds no answer.
    receiver.ExpectLoginAnswer(2);
    receiver.OnConnectionLost();
    EXPECT_EQ(OsWaitEvent(receiver.LoginEvent(), 0), 0);
    uint8_t answer[64];
    EXPECT_EQ(receiver.CopyLoginAnswer(answer, sizeof(answer)), -1);
}

// A device that answers and then closes (a reboot): the answer already received reaches the
// owner before the loss does, and a login step waiting for it gets it; the unfinished packet
// behind it is thrown away.
TEST_F(ReceiverTest, WholePacketsReceivedBeforeALossStillReachTheOwner) {
    const auto answer = MakeTestPacket("{\"id\":5,\"result\":true}", {.requestId = 5});
    const auto unfinished = MakeTestPacket("{\"result\":true}", {.requestId = 6});
    std::vector<uint8_t> bytes = answer;
    bytes.insert(bytes.end(), unfinished.begin(), unfinished.begin() + 20);
    receiver.ExpectLoginAnswer(5);
    Give(bytes);
    receiver.OnConnectionLost();
    ASSERT_EQ(owner.packets.size(), 1u);
    EXPECT_EQ(owner.packets[0], answer);
    EXPECT_EQ(owner.lost, 1);
    EXPECT_EQ(owner.packetsAtLoss, 1u) << "the answer comes before the loss";
    EXPECT_EQ(OsWaitEvent(receiver.LoginEvent(), 0), 0);
    uint8_t copy[64];
    EXPECT_EQ(receiver.CopyLoginAnswer(copy, sizeof copy), static_cast<int32_t>(answer.size() - 32));
    EXPECT_EQ(Drain(), 0);
    EXPECT_EQ(receiver.BufferedBytesAllocated(), 0u);
}
