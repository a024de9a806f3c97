// Cutting received bytes into packets: the reassembly buffer and the packet cutter together,
// fed the way a connection feeds them (blocks of any size), without a socket.
#include "Net/TcpReassemblyBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QBProtocolStack/wire/TnipTestPackets.h"

namespace {

// Size of one poll read; a packet whose total reaches this many bytes is refused, as the
// oversized-header test shows with 32 + 51,168 = 51,200.
constexpr uint32_t kPollBuffer = 51200;

// Drives one buffer the way a connection does: each block is appended, then every complete packet
// is cut out before the next block arrives.
struct Feeder {
    CTcpReassemblyBuffer buffer{kPollBuffer};
    // Receives each cut packet and is handed to CopyPacket together with its exact size.
    std::vector<uint8_t> scratch = std::vector<uint8_t>(kPollBuffer);
    // Counts the cuts that CopyPacket flagged as refused, summed over every Drain call of this
    // feeder.
    int refused = 0;

    // The capacity is raised above the poll size before any append; Feed then expects every append
    // to be accepted, which Append reports as 1.
    Feeder() { buffer.SetCapacity(256000); }

    // Appends, then cuts every complete packet.
    std::vector<std::vector<uint8_t>> Feed(const uint8_t* data, size_t length) {
        EXPECT_EQ(buffer.Append(data, static_cast<int32_t>(length)), 1);
        return Drain();
    }
    // Stops only when CopyPacket yields no packet and skips nothing. A return of 0 with a non-zero
    // skip means bytes were discarded and more may follow, so the loop tries again.
    std::vector<std::vector<uint8_t>> Drain() {
        std::vector<std::vector<uint8_t>> packets;
        for (;;) {
            TnipCut cut;
            const uint32_t n = buffer.CopyPacket(scratch.data(), kPollBuffer, &cut);
            if (cut.refused) ++refused;
            if (n > 0) {
                packets.emplace_back(scratch.begin(), scratch.begin() + n);
            } else if (cut.skip == 0) {
                return packets;
            }
        }
    }
};

// Joins packets end to end into one stream.
std::vector<uint8_t> Bytes(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) Append(all, p);
    return all;
}

}  // namespace

TEST(PacketCutter, TableOfStreams) {
    // The header is 32 bytes, so 31 bytes fall short of even the header, and a without its last
    // byte lacks one body byte.
    const auto a = MakeTestPacket("{\"result\":true}");
    const auto b = MakeTestPacket(std::string(300, 'x'), {.requestId = 9});
    const auto legacy = MakeLegacyPacket(0x11);
    auto legacyLookalike = MakeTestPacket("{}");  // 0xB0 first, but the magic makes it TNIP
    legacyLookalike[0] = 0xB0;
    auto wrongMagic = MakeTestPacket("abc");  // neither TNIP nor legacy: cut by its length
    wrongMagic[5] = 'X';

    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        std::vector<std::vector<uint8_t>> expected;
    } cases[] = {
        {"31 bytes give nothing", std::vector<uint8_t>(a.begin(), a.begin() + 31), {}},
        {"header without its body gives nothing", std::vector<uint8_t>(a.begin(), a.end() - 1), {}},
        {"one packet", a, {a}},
        {"legacy reply of 32 bytes, more behind it", Bytes({legacy, a}), {legacy, a}},
        {"magic wins over the legacy mark", legacyLookalike, {legacyLookalike}},
        {"two packets in one read", Bytes({a, b}), {a, b}},
        {"wrong magic is still cut by its length", Bytes({wrongMagic, a}), {wrongMagic, a}},
    };
    // Each case gets a fresh feeder and is fed in one block. The expected list is exactly the
    // packets cut, in order, with nothing refused.
    for (const auto& c : cases) {
        Feeder f;
        EXPECT_EQ(f.Feed(c.stream.data(), c.stream.size()), c.expected) << c.name;
        EXPECT_EQ(f.refused, 0) << c.name;
    }
}

TEST(PacketCutter, PacketsSplitAtEveryOffsetArriveWhole) {
    const auto a = MakeTestPacket("{\"result\":true,\"params\":{\"x\":1}}");
    const auto b = MakeTestPacket(std::string(100, 'y'), {.requestId = 8});
    const auto stream = Bytes({a, MakeLegacyPacket(3), b});
    // Every split point from 1 to size - 1 is tried with a fresh feeder. Each packet must come out
    // once and whole after the second block, and the legacy packet in the middle must not shift
    // where b is cut.
    for (size_t split = 1; split < stream.size(); ++split) {
        Feeder f;
        auto got = f.Feed(stream.data(), split);
        auto rest = f.Feed(stream.data() + split, stream.size() - split);
        got.insert(got.end(), rest.begin(), rest.end());
        ASSERT_EQ(got.size(), 3u) << "split at " << split;
        EXPECT_EQ(got[0], a);
        EXPECT_EQ(got[2], b);
    }
    // And one byte at a time.
    Feeder f;
    std::vector<std::vector<uint8_t>> got;
    for (uint8_t byte : stream) {
        auto some = f.Feed(&byte, 1);
        got.insert(got.end(), some.begin(), some.end());
    }
    EXPECT_EQ(got.size(), 3u);
    // Fed byte by byte, the stream still leaves nothing unread, so no partial packet lingers after
    // the last one.
    EXPECT_EQ(f.buffer.Unread(), 0u);
}

TEST(PacketCutter, OversizedHeaderDropsOnlyThatPacket) {
    const auto before = MakeTestPacket("{\"id\":1}", {.requestId = 1});
    const auto after = MakeTestPacket("{\"id\":2}", {.requestId = 2});
    // 51,200 bytes in all: refused. Its body follows in full, the next packet behind it.
    auto bad = MakeTestPacket(std::string(51168, 'z'));
    auto stream = Bytes({before, bad, after});
    Feeder f;
    auto got = f.Feed(stream.data(), stream.size());
    // The refused packet is absent and the packets on both sides are intact, so the skip consumed
    // exactly the bytes it announced.
    EXPECT_EQ(got, (std::vector<std::vector<uint8_t>>{before, after}));
    EXPECT_EQ(f.refused, 1);

    // One byte less is an ordinary packet.
    auto fits = MakeTestPacket(std::string(51167, 'z'));
    Feeder g;
    EXPECT_EQ(g.Feed(fits.data(), fits.size()), std::vector<std::vector<uint8_t>>{fits});
}

TEST(PacketCutter, LyingHeaderIsSkippedAcrossReadsUntilTheNextHeader) {
    // A header announcing nearly 4 GiB (32 + length wraps in 32 bits) followed by noise and
    // then valid packets, delivered in small reads.
    std::vector<uint8_t> stream = MakeTestPacket("", {.bodyLength = 0xFFFFFFF0});
    for (int i = 0; i < 5000; ++i) stream.push_back(static_cast<uint8_t>(i * 7));
    const auto good1 = MakeTestPacket("{\"result\":true}", {.requestId = 3});
    const auto good2 = MakeTestPacket("{\"result\":false}", {.requestId = 4});
    Append(stream, good1);
    Append(stream, good2);
    Feeder f;
    std::vector<std::vector<uint8_t>> got;
    // Reads of 13 bytes each, the last one shorter, so the noise and both good packets straddle
    // read boundaries.
    for (size_t at = 0; at < stream.size(); at += 13) {
        auto some = f.Feed(stream.data() + at, std::min<size_t>(13, stream.size() - at));
        got.insert(got.end(), some.begin(), some.end());
    }
    EXPECT_EQ(got, (std::vector<std::vector<uint8_t>>{good1, good2}));
    EXPECT_EQ(f.refused, 1);
}

// Zero is refused, and once 256,000 is set a smaller 1,000 is refused too; no memory is taken
// until bytes arrive.
TEST(ReassemblyBuffer, SpaceRules) {
    CTcpReassemblyBuffer buffer(kPollBuffer);
    EXPECT_FALSE(buffer.SetCapacity(0));
    ASSERT_TRUE(buffer.SetCapacity(256000));
    EXPECT_FALSE(buffer.SetCapacity(1000));
    EXPECT_EQ(buffer.AllocatedBytes(), 0u);  // nothing taken before bytes arrive

    std::vector<uint8_t> block(100, 1);
    // PlaceForTest sets the positions directly. Read 100 and write 256,000 leave 255,900 unread
    // and no room at the tail.
    ASSERT_TRUE(buffer.PlaceForTest(100, 256000));
    EXPECT_EQ(buffer.Append(block.data(), 100), -1);  // 255,900 unread + 100 is the capacity
    EXPECT_EQ(buffer.WritePosition(), 256000u);
    // 99 bytes bring the unread total to 255,999, under the capacity. The unread bytes move to
    // offset 0 and the new ones follow, so write = 255,900 + 99.
    EXPECT_EQ(buffer.Append(block.data(), 99), 1);  // moved to the front, then appended
    EXPECT_EQ(buffer.ReadPosition(), 0u);
    EXPECT_EQ(buffer.WritePosition(), 255999u);

    // Here 10 bytes fit after the write position without moving anything. Filling up to exactly
    // 256,000 therefore succeeds even though unread + length equals the capacity, unlike the case
    // above; a zero-length append is accepted even when full.
    CTcpReassemblyBuffer tail(kPollBuffer);
    tail.SetCapacity(256000);
    ASSERT_TRUE(tail.PlaceForTest(0, 255990));
    EXPECT_EQ(tail.Append(block.data(), 10), 1);
    EXPECT_EQ(tail.WritePosition(), 256000u);
    EXPECT_EQ(tail.Append(block.data(), 0), 1);
}

TEST(ReassemblyBuffer, SmallTrafficKeepsSmallMemory) {
    // 10,000 answers of 32 + 200 bytes, each fed and drained in turn, must keep the allocation
    // within 4 KiB; Clear then leaves nothing unread.
    Feeder f;
    const auto answer = MakeTestPacket(std::string(200, 'a'));
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(f.Feed(answer.data(), answer.size()).size(), 1u);
    EXPECT_LE(f.buffer.AllocatedBytes(), 4096u);
    f.buffer.Clear();
    EXPECT_EQ(f.buffer.Unread(), 0u);
}
