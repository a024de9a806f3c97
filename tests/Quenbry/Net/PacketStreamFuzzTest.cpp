// Bounded random byte streams through the cutter, router decision and reassembly (the fuzz
// target's body), run under the sanitizers with every build.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Quenbry/Net/PacketStreamFuzz.h"
#include "QBProtocolStack/wire/TnipTestPackets.h"

// The fixed seed makes all 300 rounds repeat exactly; each round is up to 19999 random bytes.
TEST(PacketStreamFuzz, RandomBytes) {
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes(random() % 20000);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        RunPacketStream(bytes.data(), bytes.size());
    }
}

TEST(PacketStreamFuzz, ValidPacketsWithCorruptedBytes) {
    std::mt19937 random(777);
    const char* bodies[] = {"{\"result\":true,\"params\":{}}", "{\"params\":{\"SID\":5}}", "{\"callback\":3}",
                            "{\"callback\":3,\"params\":{\"a\":[[[[1]]]]}}"};
    for (int round = 0; round < 300; ++round) {
        // The random first byte picks the read size, 1 + byte × 37.
        std::vector<uint8_t> stream(1, static_cast<uint8_t>(random()));
        for (int i = 0; i < 20; ++i) {
            TestPacketFields f;
            f.packetIndex = random() % 3;
            const std::string body = std::string(bodies[random() % 4]) + std::string(random() % 3000, 'x');
            // A declared JSON total of one to three times the body lets a packet claim more than
            // it carries.
            f.totalJson = static_cast<uint32_t>(body.size() * (1 + random() % 3));
            f.totalBinary = random() % 2 ? 0 : random();
            Append(stream, MakeTestPacket(body, f));
        }
        // Up to seven random overwrites corrupt the stream, and may hit the step byte or any
        // header.
        for (int flips = random() % 8; flips > 0; --flips) stream[random() % stream.size()] = static_cast<uint8_t>(random());
        RunPacketStream(stream.data(), stream.size());
    }
}
