/*
 * Checks how CContinuationRoutes routes TNIP packets of multi-packet messages. The first packet of
 * a notification or stream decides the route, by subscription SID or by callback id, and the later
 * packets of that message follow it even when other messages interleave. A packet that does not
 * continue a tracked message goes by request id. A message that finishes, skips or repeats an
 * index, changes its totals or is cleared is forgotten. The table holds at most kCapacity
 * messages.
 */
#include "device/ContinuationRoutes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QBProtocolStack/wire/TnipTestPackets.h"

namespace {

using K = PacketRouteKind;

// One message cut into packets of at most `piece` body bytes, as a device cuts it.
std::vector<std::vector<uint8_t>> Cut(const std::string& body, size_t piece, uint32_t requestId) {
    // Each piece gets the next packet index and the whole body's length, so a body of n bytes
    // gives ceil(n / piece) packets under one request id.
    std::vector<std::vector<uint8_t>> packets;
    for (size_t at = 0, index = 0; at < body.size(); at += piece, ++index) {
        TestPacketFields f;
        f.requestId = requestId;
        f.packetIndex = static_cast<uint32_t>(index);
        f.totalJson = static_cast<uint32_t>(body.size());
        packets.push_back(MakeTestPacket(body.substr(at, piece), f));
    }
    return packets;
}

std::string Notification(uint32_t sid, size_t textLength) {
    return "{\"method\":\"client.notifyEventStream\",\"params\":{\"SID\":" + std::to_string(sid) +
           ",\"eventList\":[{\"Code\":\"AlarmLocal\",\"Text\":\"" + std::string(textLength, 'x') + "\"}]}}";
}

PacketRoute RouteOf(CContinuationRoutes& routes, const std::vector<uint8_t>& packet) {
    return routes.Route(packet.data(), static_cast<uint32_t>(packet.size()));
}

}  // namespace

TEST(ContinuationRoutes, EveryPacketOfANotificationGoesToItsSubscriptionAmongOtherTraffic) {
    // The body carries its SID in params.SID; 70,000 text bytes cut into 32,768-byte pieces span
    // three packets.
    const auto notification = Cut(Notification(101, 70000), 32768, 0);
    ASSERT_EQ(notification.size(), 3u);
    const auto answer = Cut("{\"id\":9,\"result\":true,\"params\":{\"text\":\"" + std::string(40000, 'y') + "\"}}",
                            32768, 9);
    ASSERT_EQ(answer.size(), 2u);
    const auto stream = Cut("{\"method\":\"client.notifyStream\",\"callback\":77,\"params\":{\"d\":\"" +
                                std::string(33000, 'z') + "\"}}",
                            32768, 5);
    ASSERT_EQ(stream.size(), 2u);

    // Packets of three messages are interleaved; each continuation must follow the route and key
    // of its own first packet.
    CContinuationRoutes routes;
    struct Step {
        const std::vector<uint8_t>* packet;
        K kind;
        uint32_t key;
    } steps[] = {
        {&notification[0], K::ToSubscription, 101}, {&answer[0], K::ByRequestId, 9},
        {&notification[1], K::ToSubscription, 101}, {&stream[0], K::ToCallback, 77},
        {&answer[1], K::ByRequestId, 9},            {&stream[1], K::ToCallback, 77},
        {&notification[2], K::ToSubscription, 101},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const PacketRoute r = RouteOf(routes, *steps[i].packet);
        EXPECT_EQ(r.kind, steps[i].kind) << "step " << i;
        EXPECT_EQ(r.key, steps[i].key) << "step " << i;
    }
    EXPECT_EQ(routes.Size(), 0u);  // every message finished
    // A complete message leaves nothing behind: a stray packet of it goes by request id.
    EXPECT_EQ(RouteOf(routes, notification[2]).kind, K::ByRequestId);
}

TEST(ContinuationRoutes, PacketsThatDoNotFollowOnGoByRequestIdAsBefore) {
    const auto notification = Cut(Notification(101, 70000), 32768, 0);
    struct Case {
        const char* name;
        std::vector<size_t> order;  // packets routed before the one checked
        size_t checked;
    } cases[] = {
        {"continuation without its first packet", {}, 1},
        {"a packet left out", {0}, 2},
        {"the same packet twice", {0, 1}, 1},
    };
    // Each case starts from an empty table. A continuation that lacks its first packet, skips an
    // index or repeats one is routed by request id and leaves no message tracked.
    for (const Case& c : cases) {
        CContinuationRoutes routes;
        for (size_t i : c.order) RouteOf(routes, notification[i]);
        EXPECT_EQ(RouteOf(routes, notification[c.checked]).kind, K::ByRequestId) << c.name;
        EXPECT_EQ(routes.Size(), 0u) << c.name;
    }

    // Changed totals end the message, and a new first packet under the id restarts it.
    CContinuationRoutes routes;
    RouteOf(routes, notification[0]);
    auto changed = notification[1];
    changed[24] ^= 1;
    EXPECT_EQ(RouteOf(routes, changed).kind, K::ByRequestId);
    RouteOf(routes, notification[0]);
    const auto answer = MakeTestPacket("{\"result\":true}", TestPacketFields{});  // request id 7
    TestPacketFields zero;
    zero.requestId = 0;
    // A plain answer under request id 0, the id the notification was cut with, takes that id's
    // place, so the next notification packet no longer follows on.
    EXPECT_EQ(RouteOf(routes, MakeTestPacket("{\"result\":true}", zero)).kind, K::ByRequestId);
    EXPECT_EQ(RouteOf(routes, notification[1]).kind, K::ByRequestId);
    EXPECT_EQ(RouteOf(routes, answer).kind, K::ByRequestId);

    // Disconnect.
    RouteOf(routes, notification[0]);
    routes.Clear();
    EXPECT_EQ(RouteOf(routes, notification[1]).kind, K::ByRequestId);
}

TEST(ContinuationRoutes, RemembersABoundedNumberOfMessagesDroppingTheOldest) {
    CContinuationRoutes routes;
    std::vector<std::vector<std::vector<uint8_t>>> messages;
    // kCapacity + 1 messages, each under its own request id and SID, are started and none is
    // finished. The table keeps kCapacity of them, so the first message's second packet falls back
    // to request id while the newest keeps its subscription.
    for (uint32_t id = 1; id <= CContinuationRoutes::kCapacity + 1; ++id) {
        messages.push_back(Cut(Notification(id, 40000), 32768, id));
        EXPECT_EQ(RouteOf(routes, messages.back()[0]).kind, K::ToSubscription);
    }
    EXPECT_EQ(routes.Size(), CContinuationRoutes::kCapacity);
    EXPECT_EQ(RouteOf(routes, messages.front()[1]).kind, K::ByRequestId);  // the oldest went
    const PacketRoute newest = RouteOf(routes, messages.back()[1]);
    EXPECT_EQ(newest.kind, K::ToSubscription);
    EXPECT_EQ(newest.key, CContinuationRoutes::kCapacity + 1);
}
