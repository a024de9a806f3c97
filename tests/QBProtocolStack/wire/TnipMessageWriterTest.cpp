/*
 * Checks WriteTnipMessage, which cuts one message's JSON text and the binary data after it into
 * packet bodies of at most 32,768 bytes. Each body gets a 32-byte header with the session, the
 * request id, its packet index and both totals. The packets go in index order to a send callback.
 * The Write helper records every packet the callback accepts. It can also make the callback refuse
 * from a chosen packet on, to show that a refusal ends the message.
 */
#include "wire/TnipMessageWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wire/TNIPHeader.h"

namespace {

// One packet as the callback saw it: its decoded header and the bytes after the 32-byte header.
struct Sent {
    TNIPHeader header;
    std::vector<uint8_t> body;
};

// refuseFrom -1 accepts every packet; otherwise the first refuseFrom calls are recorded and each
// later call returns -3 without recording. Session 5 and request id 77 are fixed, and the tests
// check them in every header.
std::vector<Sent> Write(const std::string& json, const std::vector<uint8_t>& binary, TnipWriteResult* result,
                        int refuseFrom = -1) {
    std::vector<Sent> sent;
    int count = 0;
    *result = WriteTnipMessage(5, 77, json.data(), static_cast<uint32_t>(json.size()), binary.data(),
                               static_cast<uint32_t>(binary.size()), [&](const uint8_t* p, uint32_t n) {
                                   if (refuseFrom >= 0 && count++ >= refuseFrom) return -3;
                                   sent.push_back({LoadTnipHeader(p), std::vector<uint8_t>(p + 32, p + n)});
                                   return 1;
                               });
    return sent;
}

}  // namespace

// JSON and binary make 70,010 bytes, which cut into 32,768 + 32,768 + 4,474, so the third body
// mixes the JSON tail with all of the binary data.
TEST(TnipMessageWriter, SplitsJsonAndBinaryIntoPacketsOfAtMost32768) {
    std::string json(70000, 0);
    for (size_t i = 0; i < json.size(); ++i) json[i] = static_cast<char>('a' + i % 26);
    const std::vector<uint8_t> binary = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    TnipWriteResult result;
    const auto sent = Write(json, binary, &result);
    EXPECT_EQ(result, TnipWriteResult::Sent);
    ASSERT_EQ(sent.size(), 3u);
    const uint32_t lengths[] = {32768, 32768, 4474};
    std::vector<uint8_t> joined;
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].header.headerLength, 32u);
        EXPECT_TRUE(HasTnipMagic(reinterpret_cast<const uint8_t*>(&sent[i].header)));
        EXPECT_EQ(sent[i].header.sessionId, 5u);
        EXPECT_EQ(sent[i].header.requestId, 77u);
        EXPECT_EQ(sent[i].header.bodyLength, lengths[i]);
        EXPECT_EQ(sent[i].body.size(), lengths[i]);
        EXPECT_EQ(sent[i].header.packetIndex, i);
        EXPECT_EQ(sent[i].header.totalJsonLength, 70000u);
        EXPECT_EQ(sent[i].header.totalBinaryLength, 10u);
        joined.insert(joined.end(), sent[i].body.begin(), sent[i].body.end());
    }
    std::vector<uint8_t> expected(json.begin(), json.end());
    expected.insert(expected.end(), binary.begin(), binary.end());
    EXPECT_EQ(joined, expected);  // the third body: the last 4,464 JSON bytes, then the 10 binary bytes
}

TEST(TnipMessageWriter, PacketCountsAtTheBoundaryAndEmptyMessages) {
    TnipWriteResult result;
    // Exactly 32,768 bytes still fit one packet; one byte more makes a second packet of length 1.
    EXPECT_EQ(Write(std::string(32768, 'x'), {}, &result).size(), 1u);
    const auto two = Write(std::string(32769, 'x'), {}, &result);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].header.bodyLength, 1u);
    EXPECT_EQ(two[1].header.packetIndex, 1u);
    // An empty message calls the callback not at all and reports Empty.
    EXPECT_TRUE(Write("", {}, &result).empty());
    EXPECT_EQ(result, TnipWriteResult::Empty);
    // Binary data alone is a message too.
    EXPECT_EQ(Write("", {1, 2}, &result).size(), 1u);
}

TEST(TnipMessageWriter, ARefusedLaterPacketFailsTheMessage) {
    TnipWriteResult result;
    // With refuseFrom 1 the first packet is accepted, the second is refused, and the third is
    // never offered.
    const auto sent = Write(std::string(70000, 'x'), {}, &result, 1);
    EXPECT_EQ(result, TnipWriteResult::Refused);
    EXPECT_EQ(sent.size(), 1u);  // nothing after the refused packet
}
