/*
 * Checks the two helpers that separate RTSP interleaved data from text. InterleavedRun counts the
 * leading bytes that belong to '$' packets, an unfinished last packet included, and stops at the
 * first text. CutInterleaved passes each whole packet's channel and body to a callback and returns
 * the bytes it used. The second test runs both as a read loop over reads of many sizes.
 */
#include "streaming/InterleavedPackets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tornil::Flumetsvr::CutInterleaved;
using Tornil::Flumetsvr::InterleavedRun;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds '$', the channel, a big-endian 16-bit length and a body stepping by 7 from seed; the
// length goes up to 65535.
Bytes Packet(uint8_t channel, size_t length, uint8_t seed) {
    Bytes p{'$', channel, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    for (size_t k = 0; k < length; ++k) p.push_back(static_cast<uint8_t>(seed + k * 7));
    return p;
}

Bytes Join(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

TEST(InterleavedPackets, RunEndsAtTheFirstTextMessageAndTakesAnUnfinishedPacket) {
    // big is 4004 bytes, so its first 100 are a header and part of a body: that unfinished packet
    // still counts in the run.
    const Bytes a = Packet(0, 5, 1), b = Packet(1, 0, 2), big = Packet(0, 4000, 3);
    const std::string answer = "RTSP/1.0 200 OK\r\nCSeq: 5\r\n\r\n";
    const Bytes text(answer.begin(), answer.end());
    struct Case {
        const char* name;
        Bytes bytes;
        size_t run;
    } cases[] = {
        {"nothing", {}, 0},
        {"text first", Join({text, a}), 0},
        {"whole packets then text", Join({a, b, text}), a.size() + b.size()},
        {"packet body with a '$' and a CR LF in it", Join({Packet(0, 40, '$'), text}), 44},
        {"unfinished header", Join({a, Bytes{'$', 0}}), a.size() + 2},
        {"unfinished body", Join({a, Bytes(big.begin(), big.begin() + 100)}), a.size() + 100},
        {"packet ending exactly at the end", Join({a, b}), a.size() + b.size()},
    };
    // In the '$' case the run is 44, the 4-byte header plus 40 body bytes, so body bytes never
    // begin the text.
    for (const auto& c : cases) EXPECT_EQ(InterleavedRun(c.bytes.data(), c.bytes.size()), c.run) << c.name;
}

// The session's read loop in small: whatever the reads' sizes, every packet comes out whole and
// once, and the answer after them is left unread.
TEST(InterleavedPackets, ReadsOfAnySizeCutTheSamePacketsAndLeaveTheAnswer) {
    const std::vector<Bytes> packets{Packet(0, 1400, 1), Packet(1, 0, 2), Packet(0, 3, 3), Packet(0, 65535, 4),
                                     Packet(1, 28, 5)};
    const std::string answer = "RTSP/1.0 200 OK\r\nCSeq: 7\r\n\r\n";
    Bytes wire = Join(packets);
    const size_t dataBytes = wire.size();
    wire.insert(wire.end(), answer.begin(), answer.end());

    // The reads cover 1 and 3 bytes, less than a header, exactly 4, more than the largest packet
    // of 65539 bytes, and the whole wire.
    for (size_t chunk : {size_t{1}, size_t{3}, size_t{4}, size_t{1399}, size_t{4096}, size_t{70000}, wire.size()}) {
        std::vector<Bytes> seen;
        Bytes held;  // the start of an unfinished packet, as the session keeps it
        size_t read = 0;
        while (read < wire.size()) {
            // Look at the next chunk behind what is held, take only what belongs to packets.
            const size_t before = held.size();
            const size_t n = std::min(chunk, wire.size() - read);
            held.insert(held.end(), wire.begin() + static_cast<long>(read), wire.begin() + static_cast<long>(read + n));
            const size_t run = InterleavedRun(held.data(), held.size());
            // A run of zero means the new bytes begin with the answer: they are given back and
            // reading stops with the answer unread.
            if (run == 0) {
                held.resize(before);
                break;
            }
            // read moves only by the chunk's bytes inside the run; if the chunk ends a packet and
            // then holds text, it moves by less than n.
            read += run - before;
            // Cutting held to the run drops any answer bytes that came with this chunk.
            held.resize(run);
            const size_t used = CutInterleaved(held.data(), held.size(), [&](uint8_t channel, const uint8_t* p, size_t length) {
                Bytes whole{'$', channel, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
                whole.insert(whole.end(), p, p + length);
                seen.push_back(whole);
            });
            // Only whole packets are used; the start of an unfinished one stays held for the next
            // read.
            held.erase(held.begin(), held.begin() + static_cast<long>(used));
        }
        EXPECT_EQ(seen, packets) << "reads of " << chunk;
        EXPECT_TRUE(held.empty()) << "reads of " << chunk;
        // Every byte before the answer was read, and none after.
        EXPECT_EQ(read, dataBytes) << "reads of " << chunk;
    }
}
