// Bodies and answers of the recorded-file search, which files the host sees, and the copiers
// of its records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ParamConvert.h"
#include "QBProtocolStack/ReqTestFixture.h"
#include "mediaFileFind/FillRecordFileInfo.h"
#include "mediaFileFind/ReqMediaFileFindFactoryCreate.h"
#include "mediaFileFind/ReqMediaFileFindFindFile.h"
#include "mediaFileFind/ReqMediaFileFindFindNextFile.h"

namespace {

using MediaFileFindTest = ReqTest;

// Builds a time record with a dwSize of 32 and its last field at 0.
SdkTimeRecord Time(int y, int mo, int d, int h, int mi, int s) { return {32, y, mo, d, h, mi, s, 0}; }

std::string FindBody(int32_t picture, int32_t eventType) {
    CReqMediaFileFindFindFile request;
    request.SetParams(CReqEnvelope{100, 7, 5}, {2, Time(2019, 3, 7, 8, 0, 0), Time(2019, 3, 7, 9, 0, 0), picture, eventType});
    uint32_t length = 0;
    const auto text = request.Encode(length);
    return text ? std::string(text.get(), length) : "<none>";
}

// Times in the condition are written without zero padding. Event type 2 adds Events
// ["VideoMotion"] with Flags "Event", and event type 0 gives Flags "*". Any other value, such as 7
// or -1, keeps Flags "Event" without an Events list.
TEST_F(MediaFileFindTest, FindFileConditionByEventTypeAndPictureFlag) {
    const std::string head = R"({ "condition" : { "Channel" : 2, "EndTime" : "2019-3-7 9:0:0", )";
    const std::string span = R"("StartTime" : "2019-3-7 8:0:0", )";
    EXPECT_EQ(FindBody(0, 2), EnvelopeBody("mediaFileFind.findFile",
                                           head + R"("Events" : [ "VideoMotion" ], "Flags" : "Event", )" + span +
                                               R"("Types" : [ "tnv", "mp4" ] } })"));
    EXPECT_EQ(FindBody(0, 0), EnvelopeBody("mediaFileFind.findFile",
                                           head + R"("Flags" : "*", )" + span + R"("Types" : [ "tnv", "mp4" ] } })"));
    for (int32_t other : {7, -1})
        EXPECT_EQ(FindBody(0, other), EnvelopeBody("mediaFileFind.findFile", head + R"("Flags" : "Event", )" + span +
                                                                                 R"("Types" : [ "tnv", "mp4" ] } })"));
    // Picture flag 1 switches Types to ["jpg"] and Flags to "*" even with event type 2, so the
    // picture flag takes precedence over the event type.
    EXPECT_EQ(FindBody(1, 2), EnvelopeBody("mediaFileFind.findFile",
                                           head + R"("Flags" : "*", )" + span + R"("Types" : [ "jpg" ] } })"));
}

TEST_F(MediaFileFindTest, FindFileStatesAndFactoryObject) {
    struct Case {
        const char* answer;
        int32_t result;
        int32_t state;
    };
    // The code 285409284 is accepted either inside "error" or at the top level, and it yields
    // result 0 with state 2. Another failing code yields -1 and state 0, and a true result yields
    // state 1.
    const Case cases[] = {
        {R"({"result": true})", 0, 1},
        {R"({"result": false, "error": {"code": 285409284}})", 0, 2},  // 0x11030004
        {R"({"result": false, "code": 285409284})", 0, 2},
        {R"({"result": false, "error": {"code": 268435458}})", -1, 0},
    };
    for (const Case& c : cases) {
        CReqMediaFileFindFindFile request;
        EXPECT_EQ(ParseAnswer(request, c.answer), c.result) << c.answer;
        EXPECT_EQ(request.GetFindState(), c.state) << c.answer;
    }
    CReqMediaFileFindFactoryCreate create;
    create.SetParams(CReqEnvelope{100, 7, 0});
    // The envelope's object 0 produces no "object" member in this body.
    EXPECT_EQ(EncodeBody(create), R"({ "id" : 7, "method" : "mediaFileFind.factory.create", "session" : 100 })" "\n");
    // A result of 0 is refused, and a nonzero result is taken as the object id, here 41.
    EXPECT_EQ(ParseAnswer(create, R"({"result": 0})"), -1);
    EXPECT_EQ(ParseAnswer(create, R"({"result": 41})"), 0);
    EXPECT_EQ(create.ObjectId(), 41u);
}

TEST_F(MediaFileFindTest, NextFileItemsAndTheFilesTheHostSees) {
    CReqMediaFileFindFindNextFile request;
    request.SetParams(kEnvelope, 128);
    EXPECT_EQ(EncodeBody(request), EnvelopeBody("mediaFileFind.findNextFile", R"({ "count" : 128 })"));
    // Empty params parse to zero items without an error, while a false result returns -1.
    EXPECT_EQ(ParseAnswer(request, R"({"result": true, "params": {}})"), 0);
    EXPECT_EQ(request.ItemCount(), 0u);
    EXPECT_EQ(ParseAnswer(request, R"({"result": false})"), -1);

    std::string events, users;
    // Forty event names and twelve user summaries push the first item past its limits: the test
    // reads event index 31 and expects only 10 of the 12 summaries.
    for (int i = 0; i < 40; ++i) events += std::string(i ? "," : "") + "\"E" + std::to_string(i) + "\"";
    for (int i = 0; i < 12; ++i)
        users += std::string(i ? "," : "") + R"({"StartTime": "2024-1-2 3:4:5", "UserInfo": {"Name": "n)" +
                 std::to_string(i) + R"("}})";
    const std::string longPath(200, 'p');
    const std::string answer = R"({"result": true, "params": {"items": [
        {"Channel": 3, "FilePath": ")" + longPath + R"(", "Length": 4096, "Type": "MP4",
         "StartTime": "2024-03-15 10:00:00", "EndTime": "2024-03-15 10:15:00",
         "Flags": ["Event", "Manual", "event"], "Events": [)" + events + R"(],
         "SummaryNew": [{"Key": "User", "Value": [)" + users + R"(]}]},
        {"Channel": 1, "FilePath": "/a.jpg", "Type": "jpg"},
        {"Channel": 1, "FilePath": "/a.avi", "Type": "avi"},
        null,
        {"Channel": 1, "FilePath": "/b.tnv", "Type": "tnv"}]}})";
    ASSERT_EQ(ParseAnswer(request, answer), 0);
    // The null entry still counts, which gives five items. FillRecordFileInfo below decides which
    // of them the host sees.
    ASSERT_EQ(request.ItemCount(), 5u);
    const MediaFileItem& first = *request.Item(0);
    // The three flag words, one of them in lower case, give flags 0x0A.
    EXPECT_EQ(first.flags, 0x0Au);
    EXPECT_STREQ(first.events[31], "E31");
    EXPECT_EQ(first.userSummaryCount, 10);
    EXPECT_STREQ(first.userSummaries[9].name, "n9");

    // Only the MP4 and tnv entries fill a record. The jpg, avi and null entries return 0, so the
    // host sees two of the five files.
    const bool accepted[] = {true, false, false, false, true};
    for (size_t i = 0; i < 5; ++i) {
        RecordFileInfo record{};
        EXPECT_EQ(FillRecordFileInfo(request.Item(i), &record), accepted[i] ? 1 : 0) << i;
    }
    RecordFileInfo record{};
    ASSERT_EQ(FillRecordFileInfo(&first, &record), 1);
    // A filled record reports 208 bytes with a 132-byte name part. The 200-character path is cut
    // to 127 characters, so the name stays terminated.
    EXPECT_EQ(record.dwSize, 208u);
    EXPECT_EQ(record.fileName.dwSize, 132u);
    EXPECT_EQ(std::string(record.fileName.name), longPath.substr(0, 127));
    EXPECT_EQ(record.length, 4096u);
    EXPECT_EQ(record.channel, 3);
    EXPECT_EQ(record.endTime.minute, 15);
    // A null item fills nothing and returns 0.
    EXPECT_EQ(FillRecordFileInfo(nullptr, &record), 0);
}

TEST(RecordFileCopiers, CopyOnlyWhatBothSizesCover) {
    // The 76-byte source sets every field. The 44-byte target covers only the channel and the
    // start time, so its end time and event type keep their zeros.
    RecordFindCondition source{76, 5, {32, 2024, 1, 2, 3, 4, 5, 0}, {32, 2024, 1, 3, 3, 4, 5, 0}, 2};
    RecordFindCondition shortTarget{44, 0, {32, 0, 0, 0, 0, 0, 0, 0}, {32, 0, 0, 0, 0, 0, 0, 0}, 0};
    ParamConvertFindRecordCondition(&source, &shortTarget);
    EXPECT_EQ(shortTarget.channel, 5);
    EXPECT_EQ(shortTarget.startTime.year, 2024);
    EXPECT_EQ(shortTarget.endTime.year, 0);
    EXPECT_EQ(shortTarget.eventType, 0);

    RecordFileInfo info = EmptyRecordFileInfo();
    // The name buffer is filled with 'x' and no terminator. The copy still comes out as a
    // terminated 127-character string.
    std::memset(info.fileName.name, 'x', sizeof info.fileName.name);
    RecordFileInfo copy = EmptyRecordFileInfo();
    ParamConvertRecordFileInfo(&info, &copy);
    EXPECT_EQ(std::strlen(copy.fileName.name), 127u);

    PlayBackUrl url{260, {}};
    std::memset(url.url, 'u', sizeof url.url);
    PlayBackUrl out{260, {}};
    ParamConvertPlayBackUrl(&url, &out);
    EXPECT_EQ(std::strlen(out.url), 255u);
    // A target of 256 bytes receives no url at all. Its first byte stays 0 instead of taking a
    // shortened string.
    PlayBackUrl small{256, {}};
    ParamConvertPlayBackUrl(&url, &small);
    EXPECT_EQ(small.url[0], '\0');

    SeekPlayBackTime seek{36, {32, 2024, 5, 6, 7, 8, 9, 0}};
    SeekPlayBackTime seekOut{36, {32, 0, 0, 0, 0, 0, 0, 0}};
    ParamConvertSeekPlayBackTime(&seek, &seekOut);
    EXPECT_EQ(seekOut.time.second, 9);

    DownloadByTimeParam byTime{};
    byTime.dwSize = sizeof byTime;
    byTime.channel = 4;
    byTime.eventType = 1;
    byTime.endTime = {32, 2024, 1, 1, 0, 0, 0, 0};
    byTime.localFileName = "x";
    DownloadByTimeParam byTimeOut{};
    // The 76-byte target receives the event type and the end time, but its localFileName stays
    // null.
    byTimeOut.dwSize = 76;
    byTimeOut.endTime.dwSize = 32;
    ParamConvertDownloadByTimeIn(&byTime, &byTimeOut);
    EXPECT_EQ(byTimeOut.eventType, 1);
    EXPECT_EQ(byTimeOut.endTime.year, 2024);
    EXPECT_EQ(byTimeOut.localFileName, nullptr);
}

}  // namespace
