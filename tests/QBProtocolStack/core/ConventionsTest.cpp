/*
 * Pins the shared conventions of the protocol layer by their observable results. CVersionedCopy
 * and ParamConvertTime copy only the fields that both records' dwSize values reach. CopyHostList
 * walks records at the stride given by their first element's dwSize, and the word-table readers
 * map text to indexes. The request tests drive three base variants through the ReqTest fixture,
 * whose EncodeBody and ParseAnswer turn a request into text and feed answer text back in: a
 * self-built request that writes its own body and packet, a notification that only decodes, and a
 * factory instance whose answer is an object id.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "JsonRead.h"
#include "ParamConvert.h"
#include "core/ReqFactoryInstance.h"
#include "core/ReqNotification.h"
#include "core/ReqSelfBuilt.h"
#include "QBProtocolStack/ReqTestFixture.h"
#include "core/ReqWordTable.h"
#include "VersionedCopy.h"

namespace {

// A versioned record of every kind of field the copy rule knows.
struct SampleRecord {
    // The copy bounds below follow from this layout, given the 32-byte time record the tests use:
    // dwSize 0..4, first 4..8, second 8..12, name 12..20, time 20..52, after 52..56 and wide
    // 56..64, so the whole record is 64 bytes.
    uint32_t dwSize;
    int32_t first;
    int32_t second;
    char name[8];
    SdkTimeRecord time;
    int32_t after;
    int64_t wide;
};

// The steps run in field order and never include dwSize. Each field goes only when its end lies
// within both dwSize values, and the time record is handed to ParamConvertTime, so its own dwSize
// values bound it further.
void CopySample(const SampleRecord* source, SampleRecord* destination) {
    CVersionedCopy<SampleRecord> copy(source, destination);
    copy.Value(&SampleRecord::first);
    copy.Value(&SampleRecord::second);
    copy.Text(&SampleRecord::name);
    copy.Nested(&SampleRecord::time, &ParamConvertTime);
    copy.Value(&SampleRecord::after);
    copy.Value(&SampleRecord::wide);
}

// Copied values carry base 0 and untouched ones base 100, so every check can tell them apart. The
// memset also zeroes the padding, which keeps byte-level comparisons stable.
SampleRecord Filled(uint32_t size, int32_t base) {
    SampleRecord r;
    std::memset(&r, 0, sizeof(r));
    r.dwSize = size;
    r.first = base + 1;
    r.second = base + 2;
    std::memcpy(r.name, "ABCDEFGH", 8);  // no NUL
    r.time = {32, base + 2000, 3, 7, 8, base + 5, base + 6, 9};
    r.after = base + 3;
    r.wide = base + 4;
    return r;
}

// Source size 12 reaches exactly first and second. The name starts at byte 12, so time and after
// keep the destination's 2100 and 103. The second half checks the bound on the other side: a
// destination of size 8 takes first (bytes 4..8) but not second (8..12).
TEST(CopyRuleTest, SmallerSourceCopiesOnlyCoveredFields) {
    const SampleRecord source = Filled(12, 0);
    SampleRecord destination = Filled(sizeof(SampleRecord), 100);
    CopySample(&source, &destination);
    EXPECT_EQ(destination.dwSize, sizeof(SampleRecord)) << "dwSize is never copied";
    EXPECT_EQ(destination.first, 1);
    EXPECT_EQ(destination.second, 2);
    EXPECT_EQ(destination.time.year, 2100);
    EXPECT_EQ(destination.after, 103);

    SampleRecord narrow = Filled(8, 100);
    const SampleRecord full = Filled(sizeof(SampleRecord), 0);
    CopySample(&full, &narrow);
    EXPECT_EQ(narrow.first, 1);
    EXPECT_EQ(narrow.second, 102);
}

// A dwSize of 0 on either side copies nothing, and a null record on either side must return
// without touching memory, which the last two calls check simply by not crashing.
TEST(CopyRuleTest, ZeroSizeOrMissingRecordCopiesNothing) {
    const SampleRecord source = Filled(sizeof(SampleRecord), 0);
    SampleRecord destination = Filled(0, 100);
    CopySample(&source, &destination);
    EXPECT_EQ(destination.first, 101);
    EXPECT_EQ(destination.time.year, 2100);
    SampleRecord zeroSource = Filled(0, 0);
    SampleRecord full = Filled(sizeof(SampleRecord), 100);
    CopySample(&zeroSource, &full);
    EXPECT_EQ(full.first, 101);
    CopySample(nullptr, &full);
    CopySample(&source, nullptr);
}

// An 8-byte text without a NUL arrives as its first seven characters plus a terminating zero, so
// the destination is never left unterminated.
TEST(CopyRuleTest, TextWithoutNulKeepsLengthMinusOneCharacters) {
    const SampleRecord source = Filled(sizeof(SampleRecord), 0);
    SampleRecord destination = Filled(sizeof(SampleRecord), 100);
    std::memset(destination.name, 'x', 8);
    CopySample(&source, &destination);
    EXPECT_EQ(std::string(destination.name, 8), std::string("ABCDEFG\0", 8));
}

TEST(CopyRuleTest, NestedSizesMoveLaterBounds) {
    // The source's time record claims 24 bytes: everything after it sits 8 bytes lower in the
    // bound, so a source 8 bytes short of the full record still reaches "after" and "wide".
    SampleRecord source = Filled(sizeof(SampleRecord) - 8, 0);
    source.time.dwSize = 24;
    SampleRecord destination = Filled(sizeof(SampleRecord), 100);
    CopySample(&source, &destination);
    // The nested bound works like this: the source time claims 24 bytes, so minute (its bytes
    // 20..24) arrives, but second (24..28) keeps 106 even though the outer sizes would allow it.
    EXPECT_EQ(destination.time.minute, 5);
    EXPECT_EQ(destination.time.second, 106) << "the nested copier checks the nested sizes again";
    EXPECT_EQ(destination.after, 3);
    EXPECT_EQ(destination.wide, 4);

    // A 64-bit field is copied only when both sizes cover all eight of its bytes.
    source = Filled(sizeof(SampleRecord) - 1, 0);
    destination = Filled(sizeof(SampleRecord), 100);
    CopySample(&source, &destination);
    // Size 63 still covers after, which ends at 56, but is one byte short of wide's end at 64.
    EXPECT_EQ(destination.after, 3);
    EXPECT_EQ(destination.wide, 104);
}

// Each 4-byte word that both dwSize values reach is copied, but never dwSize itself. With 32 and
// 20, year, month, day and hour (bytes 4..20) arrive and minute keeps -1. A zeroed destination of
// dwSize 0 receives nothing.
TEST(CopyRuleTest, ParamConvertTimeWordByWord) {
    const SdkTimeRecord source{32, 2019, 3, 7, 8, 5, 0, 99};
    SdkTimeRecord destination{20, -1, -1, -1, -1, -1, -1, -1};
    ParamConvertTime(&source, &destination);
    EXPECT_EQ(destination.dwSize, 20u);
    EXPECT_EQ(destination.year, 2019);
    EXPECT_EQ(destination.hour, 8);
    EXPECT_EQ(destination.minute, -1);
    SdkTimeRecord zero{};
    ParamConvertTime(&source, &zero);
    EXPECT_EQ(zero.year, 0);
}

// Element i is copied from offset 100*i to offset 40*i, the strides read from element 0 of each
// list. The 0xEE filler occupies the source bytes beyond each 32-byte record.
TEST(CopyRuleTest, HostListStrideComesFromTheFirstElement) {
    // Three time records, 100 bytes apart in the source and 40 in the destination.
    std::vector<unsigned char> source(300, 0xEE), destination(120, 0);
    for (int i = 0; i < 3; ++i) {
        const SdkTimeRecord t{100, 2000 + i, 1, 1, 0, 0, 0, 0};
        std::memcpy(source.data() + 100 * i, &t, sizeof(t));
        // The third destination element claims dwSize 0, so it refuses its copy, while the stride
        // is still taken from element 0.
        const SdkTimeRecord d{i == 2 ? 0u : 40u, 0, 0, 0, 0, 0, 0, 0};
        std::memcpy(destination.data() + 40 * i, &d, sizeof(d));
    }
    CopyHostList<SdkTimeRecord>(source.data(), destination.data(), 3, &ParamConvertTime);
    SdkTimeRecord out[3];
    for (int i = 0; i < 3; ++i) std::memcpy(&out[i], destination.data() + 40 * i, sizeof(SdkTimeRecord));
    EXPECT_EQ(out[0].year, 2000);
    EXPECT_EQ(out[1].year, 2001);
    EXPECT_EQ(out[2].year, 0) << "an element whose own dwSize is 0 stays untouched";
    // HostListElement uses the same stride: index 3 at a stride of 100 lands at byte 300, one past
    // the last source element.
    EXPECT_EQ(HostListElement<SdkTimeRecord>(source.data(), 3),
              reinterpret_cast<SdkTimeRecord*>(source.data() + 300));
}

// StringToEnumIndex matches exactly and answers 0 for a case mismatch, an unknown word, an empty
// word or null, so a 0 looks the same as a match on the first word; FindEnumWord reports its miss
// as -1 instead. The last pair differs only in a byte above 127, which the case-blind comparison
// does not fold.
TEST(WordTableTest, ExactAndCaseBlindReading) {
    static const char* const kDoorWords[] = {"", "Entry", "Exit"};
    EXPECT_EQ(StringToEnumIndex("Exit", kDoorWords), 2);
    EXPECT_EQ(StringToEnumIndex("exit", kDoorWords), 0);
    EXPECT_EQ(StringToEnumIndexNoCase("exIT", kDoorWords), 2);
    EXPECT_EQ(StringToEnumIndex("", kDoorWords), 0) << "the empty first word reads as 0";
    EXPECT_EQ(StringToEnumIndex("Other", kDoorWords), 0);
    EXPECT_EQ(StringToEnumIndex(nullptr, kDoorWords), 0);
    static const char* const kStreams[] = {"Main", "Extra1"};
    EXPECT_EQ(StringToEnumIndex("Extra1", kStreams), 1);
    EXPECT_EQ(FindEnumWord("", kStreams, kStreams + 2, false), -1);
    EXPECT_FALSE(EqualsIgnoringAsciiCase("\xc3\xa9", "\xc3\x89"));
}

// A self-built class in the common form.
class SelfBuiltRequest : public CReqSelfBuilt {
public:
    SelfBuiltRequest() : CReqSelfBuilt("ptz.start") {}
    // Encode builds only params. FinishBody adds id, method and session, serializes the tree and
    // hands it back with its length, as the expected body below shows.
    std::unique_ptr<char[]> Encode(uint32_t& length) override {
        Json::Value root;
        root["params"]["code"] = "Up";
        return FinishBody(root, length);
    }
};

using ConventionsTest = ReqTest;

// SetSelfEnvelope gives the ids to the base as well. EncodePacket puts a 32-byte header before the
// body and places a NUL one byte past length. The header holds the session at byte 8 and the id at
// byte 12, low byte first.
TEST_F(ConventionsTest, SelfBuiltVariant) {
    SelfBuiltRequest request;
    request.SetSelfEnvelope(kEnvelope);
    EXPECT_EQ(request.RequestId(), 7u) << "the base gets the ids too";
    EXPECT_EQ(EncodeBody(request),
              "{ \"id\" : 7, \"method\" : \"ptz.start\", \"params\" : { \"code\" : \"Up\" }, \"session\" : 100 }\n");
    uint32_t length = 0;
    const auto packet = request.EncodePacket(length);
    ASSERT_TRUE(packet);
    const std::string body = EncodeBody(request);
    ASSERT_EQ(length, 32 + body.size());
    EXPECT_EQ(std::string(packet.get() + 32, body.size()), body);
    EXPECT_EQ(packet[length], '\0');
    EXPECT_EQ(static_cast<unsigned char>(packet[8]), 100);
    EXPECT_EQ(static_cast<unsigned char>(packet[12]), 7);

    // result 3 is read into ResultValue and false is refused. Parse accepts a byte count that
    // includes an embedded NUL and trailing garbage after the JSON.
    EXPECT_EQ(ParseAnswer(request, R"({"result":3})"), 0);
    EXPECT_EQ(request.ResultValue(), 3u);
    EXPECT_EQ(ParseAnswer(request, R"({"result":false})"), kReqInvalidAnswer);
    const char withNul[] = "{\"result\":1}\0garbage";
    EXPECT_EQ(request.Parse(withNul, sizeof(withNul) - 1), 0);
    EXPECT_EQ(ParseAnswer(request, "nope"), kReqInvalidAnswer);
}

// Only decodes. DecodeNotification reads params.SID and records how many binary bytes followed the
// JSON.
class EventNotification : public CReqNotification {
public:
    EventNotification() : CReqNotification("client.notifyEventStream") {}
    int32_t sid = 0;
    uint32_t binary = 0;

protected:
    int32_t DecodeNotification(const Json::Value& root, const char*, uint32_t length) override {
        sid = JsonReadInt32(JsonMember(JsonMember(root, "params"), "SID"));
        binary = length;
        return 0;
    }
};

TEST_F(ConventionsTest, NotificationVariant) {
    EventNotification notification;
    EXPECT_EQ(EncodeBody(notification), "<none>");
    EXPECT_EQ(ParseAnswer(notification, R"({"method":"client.notifyEventStream","params":{"SID":4}})"), 0);
    EXPECT_EQ(notification.sid, 4);
    EXPECT_EQ(ParseAnswer(notification, R"({"method":"client.notifyTalkState","params":{"SID":9}})"),
              kReqInvalidAnswer);
    EXPECT_EQ(ParseAnswer(notification, R"({"params":{"SID":9}})"), kReqInvalidAnswer);
    EXPECT_EQ(notification.sid, 4);
    const std::string packet = std::string(R"({"method":"client.notifyEventStream"})") + "BIN";
    EXPECT_EQ(notification.ParseEx(packet.data(), static_cast<uint32_t>(packet.size() - 3), 3), 0);
    EXPECT_EQ(notification.binary, 3u);
}

// The factory rule reads result as the object id: 33 is stored, while 0 fails with -1 and leaves
// ObjectId at 0.
TEST_F(ConventionsTest, FactoryRule) {
    CReqFactoryInstanceBase instance("RecordFinder.factory.create");
    instance.SetEnvelope({100, 7, 0});
    EXPECT_EQ(ParseAnswer(instance, R"({"result":33})"), 0);
    EXPECT_EQ(instance.ObjectId(), 33u);
    EXPECT_EQ(ParseAnswer(instance, R"({"result":0})"), -1);
    EXPECT_EQ(instance.ObjectId(), 0u);
}

}  // namespace
