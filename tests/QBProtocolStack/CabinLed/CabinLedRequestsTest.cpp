// Bodies and answers of the cabin LED sign: its own request classes (time sync, play control,
// content) and the converters of the methods that go as generic requests (time schedules,
// content query, character encoding).
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <string>

#include "CabinLed/ReqCabinLed.h"
#include "QBProtocolStack/ReqTestFixture.h"
#include "core/ReqGeneric.h"
#include "generic/CabinLedConverters.h"

namespace {

using CabinLedRequestsTest = ReqTest;

// Tests the cabin LED request classes and the converters used for the methods that go out as
// generic requests. The ReqTest helpers drive them: EncodeBody renders a request's body,
// EnvelopeBody builds the expected body from a method name and params text, and ParseAnswer feeds
// an answer and returns 0 or -1. Compact writes a Json::Value with no indentation, so converter
// output can be compared as one line of text. The cases cover action mapping, null parameters,
// schedule texts in both directions, partial decoding, and cutting content text at a UTF-8
// character boundary.
std::string Compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

TEST_F(CabinLedRequestsTest, SyncTimeSendsNoParams) {
    // A parameter is passed to show that time sync ignores it and sends empty params.
    CabinLedPlayControlParam anything{sizeof anything, 3};
    CReqCabinLedSyncTime sync;
    sync.SetParams(kEnvelope, &anything);
    EXPECT_EQ(EncodeBody(sync), EnvelopeBody("CabinLed.syncTime", ""));
    EXPECT_EQ(ParseAnswer(sync, R"({"result":true})"), 0);
    EXPECT_EQ(ParseAnswer(sync, R"({"result":false})"), -1);
    // Only "result" true gives 0; false or a missing key gives -1.
    EXPECT_EQ(ParseAnswer(sync, R"({})"), -1);
}

TEST_F(CabinLedRequestsTest, PlayControlMapsTheHostActions) {
    struct Case {
        int32_t action;
        const char* params;
    };
    // Host actions 1, 5 and 8 go out one lower, and 9 as 255. Actions 0, 10 and -1 fall outside
    // the map and send "null".
    const Case cases[] = {
        {1, R"({ "action" : 0 })"}, {5, R"({ "action" : 4 })"}, {8, R"({ "action" : 7 })"},
        {9, R"({ "action" : 255 })"}, {0, "null"}, {10, "null"}, {-1, "null"},
    };
    for (const Case& c : cases) {
        CabinLedPlayControlParam param{sizeof param, c.action};
        CReqCabinLedPlayControl play;
        play.SetParams(kEnvelope, &param);
        EXPECT_EQ(EncodeBody(play), EnvelopeBody("CabinLed.playControl", c.params)) << c.action;
    }
    CReqCabinLedPlayControl none;
    // With no parameter struct, params is empty rather than "null".
    none.SetParams(kEnvelope, nullptr);
    EXPECT_EQ(EncodeBody(none), EnvelopeBody("CabinLed.playControl", ""));
    EXPECT_EQ(ParseAnswer(none, R"({"result":false})"), -1);
}

TEST_F(CabinLedRequestsTest, ModifyContentSendsTheContent) {
    CabinLedContent content{};
    content.dwSize = sizeof content;
    content.nCmd = 1;
    content.nMsgId = 2;
    content.nEffect = 3;
    content.nSpeed = 4;
    content.nDuration = 5;
    std::strcpy(content.szText, "Welcome");
    CReqCabinLedModifyContent modify;
    modify.SetParams(kEnvelope, &content);
    EXPECT_EQ(EncodeBody(modify), EnvelopeBody("CabinLed.modifyContent",
        R"({ "content" : { "Cmd" : 1, "Duration" : 5, "Effect" : 3, "MsgId" : 2, "Speed" : 4, "Text" : "Welcome" } })"));
    CReqCabinLedModifyContent none;
    none.SetParams(kEnvelope, nullptr);
    EXPECT_EQ(EncodeBody(none), EnvelopeBody("CabinLed.modifyContent", ""));
    EXPECT_EQ(ParseAnswer(modify, R"({"result":true})"), 0);
}

TEST_F(CabinLedRequestsTest, ScheduleIsWrittenAndReadAsTexts) {
    QB_CabinLedScheduleSetting setting{};
    setting.dwSize = sizeof setting;
    setting.nIndex = 2;
    // Entries 0, 3 and 5 are in use, with their last value set to the end second. Entries whose
    // first value is 0 or -1 are skipped, so only three texts result, in entry order.
    for (int i : {0, 3, 5}) setting.stuEntries[i] = {{1, 8, 0, 0, 17, 30, i}};
    setting.stuEntries[1] = {{0, 9, 0, 0, 10, 0, 0}};   // not in use
    setting.stuEntries[2] = {{-1, 9, 0, 0, 10, 0, 0}};
    Json::Value params;
    ASSERT_TRUE(EncodeCabinLedSetTimeScheduleParams(setting, params));
    EXPECT_EQ(Compact(params),
              R"({"TimeSection":["1 08:00:00-17:30:00","1 08:00:00-17:30:03","1 08:00:00-17:30:05"],"index":2})");
    QB_CabinLedScheduleSetting unused{};
    unused.nIndex = 4;
    Json::Value onlyIndex;
    // With no entry in use, the TimeSection key is left out and only the index is sent.
    ASSERT_TRUE(EncodeCabinLedSetTimeScheduleParams(unused, onlyIndex));
    EXPECT_EQ(Compact(onlyIndex), R"({"index":4})");

    // Ten elements fill the eight entries; the rest is ignored.
    Json::Value answer;
    // The answer's hours run from 00 to 09, so entry 7 gets start hour 7, and every end second is
    // 59.
    for (int i = 0; i < 10; ++i) answer["TimeSection"].append("1 0" + std::to_string(i % 10) + ":15:00-23:59:59");
    QB_CabinLedSchedule schedule{};
    ASSERT_TRUE(DecodeCabinLedGetTimeScheduleResult(answer, schedule));
    EXPECT_EQ(schedule.stuEntries[7].nValues[1], 7);
    EXPECT_EQ(schedule.stuEntries[7].nValues[6], 59);

    // A malformed second element fails after the first was filled; entries past the answer's
    // end keep what the host put there.
    Json::Value bad;
    bad["TimeSection"].append("2 06:00:00-07:00:00");
    // The second element stops after hours and minutes.
    bad["TimeSection"].append("2 06:00");
    QB_CabinLedSchedule partly{};
    partly.stuEntries[4].nValues[0] = 99;
    EXPECT_FALSE(DecodeCabinLedGetTimeScheduleResult(bad, partly));
    EXPECT_EQ(partly.stuEntries[0].nValues[0], 2);
    EXPECT_EQ(partly.stuEntries[0].nValues[4], 7);
    EXPECT_EQ(partly.stuEntries[4].nValues[0], 99);
    // A missing key, a null value, and a single string rather than an array all fail.
    for (const char* missing : {R"({})", R"({"TimeSection":null})", R"({"TimeSection":"1 0:0:0-0:0:0"})"}) {
        Json::Value result;
        ASSERT_TRUE(Json::Reader().parse(missing, result));
        EXPECT_FALSE(DecodeCabinLedGetTimeScheduleResult(result, partly)) << missing;
    }
    QB_CabinLedIndexQuery query{sizeof query, 6};
    Json::Value queryParams;
    ASSERT_TRUE(EncodeCabinLedGetTimeScheduleParams(query, queryParams));
    EXPECT_EQ(Compact(queryParams), R"({"index":6})");
}

TEST_F(CabinLedRequestsTest, ContentAndEncodingAnswers) {
    QB_CabinLedContentQuery query{sizeof query, 3};
    Json::Value params;
    ASSERT_TRUE(EncodeCabinLedGetContentParams(query, params));
    EXPECT_EQ(Compact(params), R"({"index":3})");

    Json::Value answer;
    answer["content"]["MsgId"] = 7;
    answer["content"]["Speed"] = 2;
    answer["content"]["Text"] = std::string(600, 'x');
    QB_CabinLedContentInfo info{};
    ASSERT_TRUE(DecodeCabinLedGetContentResult(answer, info));
    EXPECT_EQ(info.nMsgId, 7);
    EXPECT_EQ(info.nSpeed, 2);
    EXPECT_EQ(info.nEffect, 0);
    // The 600-byte text is cut to 511 bytes.
    EXPECT_EQ(std::string(info.szText), std::string(511, 'x'));
    // A text whose 511th byte would split a character ends before that character.
    answer["content"]["Text"] = std::string(510, 'y') + "\xe2\x82\xac";
    ASSERT_TRUE(DecodeCabinLedGetContentResult(answer, info));
    EXPECT_EQ(std::string(info.szText), std::string(510, 'y'));
    // No content: zeros and an empty text.
    ASSERT_TRUE(DecodeCabinLedGetContentResult(Json::Value(Json::objectValue), info));
    EXPECT_EQ(info.nMsgId, 0);
    EXPECT_EQ(info.szText[0], '\0');

    Json::Value encodingAnswer;
    encodingAnswer["encoding"] = 2;
    QB_CabinLedCharacterEncoding encoding{};
    ASSERT_TRUE(DecodeCabinLedGetCharacterEncodingResult(encodingAnswer, encoding));
    // The number from "encoding" is copied into nEncoding unchanged.
    EXPECT_EQ(encoding.nEncoding, 2);

    // The encoding query is a generic request that sends "params" : null.
    CReqGeneric request("CabinLed.getCharacterEncoding");
    request.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(request), EnvelopeBody("CabinLed.getCharacterEncoding", "null"));
}

}  // namespace
