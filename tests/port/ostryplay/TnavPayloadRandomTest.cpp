// The TNAV fuzz body, bounded: whole frames with random header lengths, then damaged copies.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "port/ostryplay/TnavPayloadFuzz.h"

namespace {

// Writes value little-endian into the four bytes from at; the caller keeps them inside frame.
void PutLe32(std::vector<uint8_t>& frame, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) frame[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Lays out a frame the unwrapper accepts: "TNAV" and 0xFD, total length at 12, extraHeader's
// length in byte 22, then the payload, then "tnav" and the total again in the 8-byte trailer;
// Frame(8, 100) is 24 + 8 + 100 + 8 = 140 bytes.
std::vector<uint8_t> Frame(size_t extraHeader, size_t payload) {
    std::vector<uint8_t> frame(24 + extraHeader + payload + 8, 0x5A);
    const uint32_t total = static_cast<uint32_t>(frame.size());
    frame[0] = 'T', frame[1] = 'N', frame[2] = 'A', frame[3] = 'V', frame[4] = 0xFD;
    PutLe32(frame, 12, total);
    frame[22] = static_cast<uint8_t>(extraHeader);
    const size_t tail = frame.size() - 8;
    frame[tail] = 't', frame[tail + 1] = 'n', frame[tail + 2] = 'a', frame[tail + 3] = 'v';
    PutLe32(frame, tail + 4, total);
    return frame;
}

}  // namespace

// A whole frame must unwrap to its 100-byte payload; then 5000 rounds with a fixed seed damage
// frames, up to three byte edits each.
TEST(TnavPayload, RandomAndDamagedFramesStayInBounds) {
    TnavPayload payload;
    const std::vector<uint8_t> whole = Frame(8, 100);
    ASSERT_TRUE(UnwrapTnav(whole.data(), whole.size(), payload));
    EXPECT_EQ(payload.size, 100u);
    std::mt19937 random(1212);
    for (int round = 0; round < 5000; ++round) {
        std::vector<uint8_t> frame = Frame(random() % 256, random() % 300);
        for (int edits = static_cast<int>(random() % 4); edits > 0; --edits)
            frame[random() % frame.size()] = static_cast<uint8_t>(random());
        // One frame in four is cut to a random shorter length, possibly to nothing.
        if (random() % 4 == 0) frame.resize(random() % frame.size());
        FuzzTnavPayload(frame.data(), frame.size());
    }
}
