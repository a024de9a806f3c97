/*
 * Feeds hand-built TNIP packets to CTnipAnswerAssembler and checks the status each Add returns.
 * Every packet carries its index and the message's total JSON and binary lengths. The assembler
 * joins bodies in index order until they add up to those totals. A new index-0 packet starts the
 * answer over, and gaps, wild indexes, changing totals or overlong bodies are refused on the
 * packet that shows them. A stream assembler is readied for its next answer with
 * ExpectFirstPacket.
 */
#include "wire/TnipAnswerAssembler.h"

#include <gtest/gtest.h>

#include <string>

#include "QBProtocolStack/wire/TnipTestPackets.h"

namespace {
using Status = CTnipAnswerAssembler::Status;

// Builds one packet with the given body, index and message totals, on the default request id.
std::vector<uint8_t> Part(const std::string& body, uint32_t index, uint32_t json, uint32_t binary) {
    return MakeTestPacket(body, {.packetIndex = index, .totalJson = json, .totalBinary = binary});
}

Status Add(CTnipAnswerAssembler& a, const std::vector<uint8_t>& p) {
    return a.Add(p.data(), static_cast<uint32_t>(p.size()));
}
}  // namespace

// The bodies add up to 4 + 6 + 5 = 15 bytes, exactly the 12 JSON and 3 binary bytes the headers
// announce, so the third Add completes the answer.
TEST(TnipAnswerAssembler, JoinsThreePacketsAndEndsWithTwoZeroBytes) {
    CTnipAnswerAssembler a(2);
    EXPECT_EQ(Add(a, Part("{\"re", 0, 12, 3)), Status::Incomplete);
    EXPECT_EQ(Add(a, Part("sult\":", 1, 12, 3)), Status::Incomplete);
    EXPECT_EQ(Add(a, Part("1}abc", 2, 12, 3)), Status::Complete);
    ASSERT_EQ(a.AnswerLength(), 15u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.Answer()), 15), "{\"result\":1}abc");
    // Two zero bytes follow the joined answer, so its JSON part can be read as zero-terminated
    // text.
    EXPECT_EQ(a.Answer()[15], 0);
    EXPECT_EQ(a.Answer()[16], 0);
    EXPECT_EQ(a.JsonLength(), 12u);
    EXPECT_EQ(a.BinaryLength(), 3u);
}

// The second index-0 packet throws away "old", and the answer is built from "new" and "est" alone.
TEST(TnipAnswerAssembler, SecondFirstPacketRestarts) {
    CTnipAnswerAssembler a(2);
    EXPECT_EQ(Add(a, Part("old", 0, 6, 0)), Status::Incomplete);
    EXPECT_EQ(Add(a, Part("new", 0, 6, 0)), Status::Incomplete);
    EXPECT_EQ(Add(a, Part("est", 1, 6, 0)), Status::Complete);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.Answer())), "newest");
}

TEST(TnipAnswerAssembler, BrokenSequencesAreRefusedAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> packets;
        Status last;
    } cases[] = {
        {"gap 0,2", {Part("ab", 0, 6, 0), Part("ef", 2, 6, 0)}, Status::Inconsistent},
        {"later packet first", {Part("ab", 1, 6, 0)}, Status::NoAnswer},
        {"negative index", {Part("ab", 0x80000000u, 6, 0)}, Status::Inconsistent},
        {"body longer than totals", {Part("abcdefg", 0, 6, 0)}, Status::Inconsistent},
        {"bodies add up past totals", {Part("abcd", 0, 6, 0), Part("efgh", 1, 6, 0)}, Status::Inconsistent},
        {"totals change inside a message", {Part("ab", 0, 6, 0), Part("cd", 1, 7, 0)}, Status::Inconsistent},
        // 0xFFFFFFFE + 4 wraps to 2 in 32 bits, which would pass the body check and allocate 4 bytes.
        {"totals that wrap in 32 bits", {Part("ab", 0, 0xFFFFFFFE, 4)}, Status::TooLarge},
        {"totals over the cap", {Part("ab", 0, 0x80000000, 0x80000000)}, Status::TooLarge},
    };
    for (const auto& c : cases) {
        // A fresh assembler for each case, so no case sees the state another left behind.
        CTnipAnswerAssembler a(2);
        Status s = Status::Incomplete;
        for (const auto& p : c.packets) s = Add(a, p);
        EXPECT_EQ(s, c.last) << c.name;
    }
}

TEST(TnipAnswerAssembler, StreamTakesAnswerAfterAnswer) {
    CTnipAnswerAssembler a(0);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Add(a, Part("ab", 0, 4, 0)), Status::Incomplete);
        EXPECT_EQ(Add(a, Part("cd", 1, 4, 0)), Status::Complete);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.Answer()), a.AnswerLength()), "abcd");
        // Between answers the stream is told to expect an index-0 packet again, and the second
        // round gives the same result.
        a.ExpectFirstPacket();
    }
}
