#include "device/PacketRoute.h"

#include <gtest/gtest.h>

#include <string>

#include "QBProtocolStack/wire/TnipTestPackets.h"

TEST(PacketRoute, TableOfPackets) {
    using K = PacketRouteKind;
    struct Case {
        const char* body;
        K kind;
        uint32_t key;
    } cases[] = {
        {"{\"id\":7,\"result\":true,\"params\":{}}", K::ByRequestId, 7},
        {"{\"result\":true,\"callback\":5}", K::ByRequestId, 7},
        {"{\"result\":false,\"params\":{\"SID\":3}}", K::ByRequestId, 7},
        {"{\"method\":\"client.notify\",\"params\":{\"SID\":7}}", K::ToSubscription, 7},
        {"{\"params\":{\"SID\":4000000000}}", K::ToSubscription, 4000000000u},
        {"{\"callback\":9,\"params\":{}}", K::ToCallback, 9},
        {"{\"params\":{\"SID\":2},\"callback\":9}", K::ToSubscription, 2},
        {"{\"params\":{}}", K::ByRequestId, 7},
        {"{\"result\":null,\"callback\":11}", K::ToCallback, 11},  // a null result is absent
        {"{\"params\":{\"\\u0053ID\":12}}", K::ToSubscription, 12},  // escaped key letters
        {"{\"params\":[1,2],\"SID\":1}", K::ByRequestId, 7},        // SID outside params
        {"{\"params\":\"SID\",\"callback\":\"x\"}", K::ToCallback, 0},
        {"[\"callback\",\"SID\"]", K::ByRequestId, 7},
        {"{\"callback\":3", K::ByRequestId, 7},  // does not parse (a first packet of a longer text)
        {"notjson", K::ByRequestId, 7},
        {"", K::ByRequestId, 7},
    };
    for (const auto& c : cases) {
        const auto packet = MakeTestPacket(c.body);
        const PacketRoute r = ClassifyPacket(packet.data(), static_cast<uint32_t>(packet.size()));
        EXPECT_EQ(r.kind, c.kind) << c.body;
        EXPECT_EQ(r.key, c.key) << c.body;
    }
}

TEST(PacketRoute, ReadsOnlyTheAnnouncedJsonWithinThePacket) {
    // Binary attachment after the JSON text is not parsed.
    auto p = MakeTestPacket(std::string("{\"callback\":4}") + "{\"params\":{\"SID\":1}}", {.totalJson = 14});
    EXPECT_EQ(ClassifyPacket(p.data(), static_cast<uint32_t>(p.size())).kind, PacketRouteKind::ToCallback);
    // A total JSON length beyond the packet is cut at the packet's end.
    p = MakeTestPacket("{\"callback\":4}", {.totalJson = 90000});
    EXPECT_EQ(ClassifyPacket(p.data(), static_cast<uint32_t>(p.size())).kind, PacketRouteKind::ToCallback);
    // A header length past the packet leaves no text.
    p = MakeTestPacket("{\"callback\":4}", {.headerLength = 1000});
    EXPECT_EQ(ClassifyPacket(p.data(), static_cast<uint32_t>(p.size())).kind, PacketRouteKind::ByRequestId);
}

TEST(PacketRoute, ShortLegacyAndDeepPackets) {
    const auto p = MakeTestPacket("{}");
    EXPECT_EQ(ClassifyPacket(p.data(), 31).kind, PacketRouteKind::Invalid);
    EXPECT_EQ(ClassifyPacket(nullptr, 40).kind, PacketRouteKind::Invalid);
    const auto legacy = MakeLegacyPacket(0);
    EXPECT_EQ(ClassifyPacket(legacy.data(), 32).kind, PacketRouteKind::Legacy);
    // Nesting deeper than the reader allows is a failure of the reader, not a crash.
    const std::string deep = "{\"callback\":1,\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
    const auto d = MakeTestPacket(deep);
    EXPECT_EQ(ClassifyPacket(d.data(), static_cast<uint32_t>(d.size())).kind, PacketRouteKind::ReaderFailure);
}

// The first packet of a message whose text goes on in later packets does not parse; what it
// shows of a notification still names the subscription or callback. An answer never goes there.
TEST(PacketRoute, CutOffFirstPackets) {
    using K = PacketRouteKind;
    struct Case {
        const char* body;
        uint32_t packetIndex;
        K kind;
        uint32_t key;
    } cases[] = {
        {"{\"method\":\"client.notify\",\"params\":{\"SID\":101,\"eventList\":[{\"Text\":\"ab", 0, K::ToSubscription, 101},
        {"{ \"method\" : \"m\", \"params\" : { \"a\" : [\"SID\", {\"SID\":3}], \"SID\" : 8 }, \"x\":\"", 0,
         K::ToSubscription, 8},
        {"{\"method\":\"m\",\"callback\":42,\"params\":{\"data\":\"ab", 0, K::ToCallback, 42},
        {"{\"method\":\"m\",\"result\":null,\"params\":{\"SID\":5,\"x\":\"ab", 0, K::ToSubscription, 5},
        {"{\"method\":\"m\",\"params\":{\"SID\":101,\"x\":\"ab", 1, K::ByRequestId, 7},  // not a first packet
        {"{\"id\":3,\"params\":{\"SID\":101,\"x\":\"ab", 0, K::ByRequestId, 7},         // no method
        {"{\"method\":\"m\",\"result\":true,\"params\":{\"SID\":1,\"x\":\"", 0, K::ByRequestId, 7},
        {"{\"method\":\"m\",\"params\":{\"SID\":10", 0, K::ByRequestId, 7},  // the number may go on
        {"{\"method\":\"m\",\"params\":{\"x\":{\"SID\":4},\"y\":\"", 0, K::ByRequestId, 7},  // SID too deep
    };
    for (const auto& c : cases) {
        TestPacketFields f;
        f.packetIndex = c.packetIndex;
        f.totalJson = static_cast<uint32_t>(std::string(c.body).size()) + 100;
        const auto packet = MakeTestPacket(c.body, f);
        const PacketRoute r = ClassifyPacket(packet.data(), static_cast<uint32_t>(packet.size()));
        EXPECT_EQ(r.kind, c.kind) << c.body;
        EXPECT_EQ(r.key, c.key) << c.body;
    }
}

// The quick look for the two keys goes over the text in blocks (64, 32 and 16 bytes): a key or an
// escape is found wherever it starts, across block edges and in the short tail, and a key past
// the announced JSON is never seen.
TEST(PacketRoute, KeysAndEscapesAreFoundAtEveryOffset) {
    for (size_t pad = 0; pad < 160; ++pad) {
        const std::string spaces(pad, ' ');
        SCOPED_TRACE(pad);
        auto p = MakeTestPacket("{" + spaces + "\"method\":\"m\",\"params\":{\"SID\":7}}");
        PacketRoute r = ClassifyPacket(p.data(), static_cast<uint32_t>(p.size()));
        EXPECT_EQ(r.kind, PacketRouteKind::ToSubscription);
        EXPECT_EQ(r.key, 7u);
        p = MakeTestPacket("{" + spaces + "\"callback\":9}");
        r = ClassifyPacket(p.data(), static_cast<uint32_t>(p.size()));
        EXPECT_EQ(r.kind, PacketRouteKind::ToCallback);
        EXPECT_EQ(r.key, 9u);
        // Written with an escape, the key is still read by the parse the backslash calls for.
        p = MakeTestPacket("{" + spaces + "\"c\\u0061llback\":9}");
        EXPECT_EQ(ClassifyPacket(p.data(), static_cast<uint32_t>(p.size())).kind, PacketRouteKind::ToCallback);
        const std::string visible = "{" + spaces + "\"id\":3}";
        p = MakeTestPacket(visible + "{\"callback\":4}", {.totalJson = static_cast<uint32_t>(visible.size())});
        r = ClassifyPacket(p.data(), static_cast<uint32_t>(p.size()));
        EXPECT_EQ(r.kind, PacketRouteKind::ByRequestId);
    }
}
