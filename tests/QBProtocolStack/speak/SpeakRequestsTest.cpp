// Bodies and answers of the loudspeaker's requests: its capabilities, playing and stopping a
// stored file, and the update of its file list.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "QBProtocolStack/ReqTestFixture.h"
#include "speak/ReqSpeak.h"

namespace {

using SpeakRequestsTest = ReqTest;

// A factory result of 0 is refused with -1, and any other value is taken as the object id.
TEST_F(SpeakRequestsTest, InstanceStopAndDestroy) {
    CReqSpeakFactoryInstance instance;
    instance.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(instance), EnvelopeBody("speak.factory.instance", "null"));
    EXPECT_EQ(ParseAnswer(instance, R"({"result":0})"), -1);
    EXPECT_EQ(ParseAnswer(instance, R"({"result":4})"), 0);
    EXPECT_EQ(instance.ObjectId(), 4u);

    CReqSpeakStopPlay stop;
    stop.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(stop), EnvelopeBody("speak.stopPlay", ""));
    EXPECT_EQ(ParseAnswer(stop, R"({"result":true})"), 0);
    // An answer without "result" counts as refused.
    EXPECT_EQ(ParseAnswer(stop, R"({})"), -1);

    // The destroy follows the base rule: a refusal is the answer-refused code.
    CReqSpeakDestroy destroy;
    destroy.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(destroy), EnvelopeBody("speak.destroy", ""));
    EXPECT_EQ(ParseAnswer(destroy, R"({"result":true})"), 0);
    EXPECT_NE(ParseAnswer(destroy, R"({"result":false})"), 0);
}

// The answer below holds 20 formats, and the caps keep only the first 16 of them.
TEST_F(SpeakRequestsTest, CapsAnswers) {
    std::string formats;
    for (int i = 0; i < 20; ++i) formats += std::string(i ? "," : "") + R"({"Format":"G.711Mu"})";
    struct Case {
        std::string answer;
        int32_t result;
        uint32_t size;
        int32_t count;
    };
    // dwSize is set once "caps" is present, even when it is empty. A SupportedAudioFormat that is
    // not an array gives no formats. A false result returns -1 with nothing copied.
    const Case cases[] = {
        {R"({"result":true,"params":{}})", 0, 0, 0},  // nothing to copy out: dwSize stays 0
        {R"({"result":true,"params":{"caps":{}}})", 0, sizeof(SpeakCaps), 0},
        {R"({"result":true,"params":{"caps":{"SupportedAudioFormat":[)" + formats + "]}}}", 0, sizeof(SpeakCaps), 16},
        {R"({"result":true,"params":{"caps":{"SupportedAudioFormat":"PCM"}}})", 0, sizeof(SpeakCaps), 0},
        {R"({"result":false,"params":{"caps":{}}})", -1, 0, 0},
    };
    for (const Case& c : cases) {
        CReqSpeakGetCaps caps;
        EXPECT_EQ(ParseAnswer(caps, c.answer), c.result) << c.answer;
        EXPECT_EQ(caps.GetResult().dwSize, c.size) << c.answer;
        EXPECT_EQ(caps.GetResult().nCount, c.count) << c.answer;
    }

    CReqSpeakGetCaps caps;
    caps.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(caps), EnvelopeBody("speak.getCaps", ""));
    // "G.711A" becomes codec 2 and "PCM" codec 0. The third format has no Format word and a
    // BitRate given as text.
    ASSERT_EQ(ParseAnswer(caps, R"({"result":true,"params":{"caps":{"SupportedAudioFormat":[
        {"Format":"G.711A","Property":[{"BitRate":64,"SampleBit":16,"SampleRate":8000},{"SampleRate":16000}]},
        {"Format":"PCM"}, {"Property":[{"BitRate":"x"}]}]}}})"), 0);
    const SpeakCaps& read = caps.GetResult();
    ASSERT_EQ(read.nCount, 3);
    // Each decoded format and property gets its own dwSize set to its structure's size.
    EXPECT_EQ(read.stuFormats[0].dwSize, sizeof(SpeakAudioFormat));
    EXPECT_EQ(read.stuFormats[0].nCodec, 2);
    ASSERT_EQ(read.stuFormats[0].nPropertyCount, 2);
    EXPECT_EQ(read.stuFormats[0].stuProperties[0].dwSize, sizeof(SpeakAudioProperty));
    EXPECT_EQ(read.stuFormats[0].stuProperties[0].nBitRate, 64);
    EXPECT_EQ(read.stuFormats[0].stuProperties[0].nSampleBit, 16);
    EXPECT_EQ(read.stuFormats[0].stuProperties[1].nSampleRate, 16000);
    // A property field absent from the answer stays 0.
    EXPECT_EQ(read.stuFormats[0].stuProperties[1].nBitRate, 0);
    EXPECT_EQ(read.stuFormats[1].nCodec, 0);
    EXPECT_EQ(read.stuFormats[1].nPropertyCount, 0);  // no "Property"
    EXPECT_EQ(read.stuFormats[2].nPropertyCount, 1);
    // Text where a number belongs is read as 0.
    EXPECT_EQ(read.stuFormats[2].stuProperties[0].nBitRate, 0);
}

TEST_F(SpeakRequestsTest, StartPlayPathAndStatus) {
    CReqSpeakStartPlay play;
    play.SetParams(kEnvelope, "bell.wav");
    EXPECT_EQ(EncodeBody(play), EnvelopeBody("speak.startPlay", R"({ "path" : "bell.wav" })"));
    EXPECT_EQ(ParseAnswer(play, R"({"result":true,"params":{"Status":"Playing"}})"), 0);
    EXPECT_STREQ(play.Status(), "Playing");

    const std::string longPath(300, 'p');
    play.SetParams(kEnvelope, longPath.c_str());
    // The path is cut to its first 259 bytes.
    EXPECT_EQ(EncodeBody(play), EnvelopeBody("speak.startPlay", R"({ "path" : ")" + longPath.substr(0, 259) + R"(" })"));
    // Cut before a character that would not fit whole.
    const std::string accented = std::string(258, 'q') + "\xc3\xa9";
    play.SetParams(kEnvelope, accented.c_str());
    EXPECT_EQ(EncodeBody(play), EnvelopeBody("speak.startPlay", R"({ "path" : ")" + std::string(258, 'q') + R"(" })"));

    CReqSpeakStartPlay busy;
    // The Status word is kept even when the answer is refused. A refusal without params leaves it
    // empty.
    EXPECT_EQ(ParseAnswer(busy, R"({"result":false,"params":{"Status":"Busy"}})"), -1);
    EXPECT_STREQ(busy.Status(), "Busy");
    CReqSpeakStartPlay refused;
    EXPECT_EQ(ParseAnswer(refused, R"({"result":false})"), -1);
    EXPECT_STREQ(refused.Status(), "");
}

// nCount, not the filled array, decides how many items are sent. With 1, only item 0 goes out, as
// action 0 "Update" with SaveFlag false.
TEST_F(SpeakRequestsTest, UpdateFilesSendsAtMost32Items) {
    SpeakFileList list{};
    list.dwSize = sizeof list;
    list.nCount = 1;
    for (int i = 0; i < 32; ++i) {
        list.stuItems[i].dwSize = sizeof(SpeakFileItem);
        std::snprintf(list.stuItems[i].szPath, sizeof list.stuItems[i].szPath, "a%d.wav", i);
        list.stuItems[i].nAction = i % 4;
        list.stuItems[i].bSave = i % 2;
    }
    CReqSpeakUpdateFiles update;
    update.SetParams(kEnvelope, list);
    EXPECT_EQ(EncodeBody(update), EnvelopeBody("speak.updateFiles",
        R"({ "info" : [ { "Action" : "Update", "Path" : "a0.wav", "SaveFlag" : false } ] })"));

    // A count of 40 is capped at the 32 items of the array.
    list.nCount = 40;
    update.SetParams(kEnvelope, list);
    Json::Value body;
    const std::string text = EncodeBody(update);
    ASSERT_TRUE(Json::Reader().parse(text, body)) << text;
    const Json::Value& info = body["params"]["info"];
    ASSERT_EQ(info.size(), 32u);
    // Action follows i % 4: 0 is "Update", 1 "Add", 2 "Del", and 3 has no word. SaveFlag follows i
    // % 2.
    EXPECT_EQ(info[1]["Action"], "Add");
    EXPECT_EQ(info[1]["SaveFlag"], true);
    EXPECT_EQ(info[2]["Action"], "Del");
    EXPECT_EQ(info[3]["Action"], "");  // no such action
    EXPECT_EQ(info[31]["Path"], "a31.wav");

    list.nCount = 0;
    update.SetParams(kEnvelope, list);
    // A count of 0 sends no params.
    EXPECT_EQ(EncodeBody(update), EnvelopeBody("speak.updateFiles", ""));
    EXPECT_EQ(ParseAnswer(update, R"({"result":true})"), 0);
    EXPECT_EQ(ParseAnswer(update, R"({"result":false})"), -1);
}

}  // namespace
