// The configManager requests of configuration by name and the device clock requests: their
// bodies, their answers, the reply-channel rewrite of a get's text, and the record copiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "ParamConvert.h"
#include "configManager/ReqConfigManagerConfigJson.h"
#include "configManager/ReqConfigManagerInstance.h"
#include "configManager/ReqConfigManagerRestore.h"
#include "global/ReqGlobalGetCurrentTime.h"
#include "global/ReqGlobalSetCurrentTime.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using ConfigRequestsTest = ReqTest;

// Each case builds a get or set for one name, fills channel, table text and option bits, and
// compares the encoded body. A channel of -1 leaves "channel" out, while 0 is still sent. A set
// whose table text does not parse, is empty or is null yields no body at all. Option bits 3 come
// out as the two names "DelaySave" and "WithoutLog".
TEST_F(ConfigRequestsTest, GetAndSetBodies) {
    struct Case {
        const char* name;
        bool get;
        int32_t channel;
        const char* json;
        uint32_t options;
        const char* method;
        const char* params;  // "<none>" when nothing may be sent
    };
    const Case cases[] = {
        {"Encode", true, 2, nullptr, 0, "configManager.getConfig", R"({ "channel" : 2, "name" : "Encode" })"},
        {"Encode", true, 0, nullptr, 0, "configManager.getConfig", R"({ "channel" : 0, "name" : "Encode" })"},
        {"General", true, -1, nullptr, 0, "configManager.getConfig", R"({ "name" : "General" })"},
        {"General", false, -1, R"({"a":1})", 0, "configManager.setConfig",
         R"({ "name" : "General", "table" : { "a" : 1 } })"},
        {"Encode", false, 1, R"([{"x":"y"}])", 0, "configManager.setConfig",
         R"({ "channel" : 1, "name" : "Encode", "table" : [ { "x" : "y" } ] })"},
        {"General", false, -1, R"({"a":1})", 3, "configManager.setConfig",
         R"({ "name" : "General", "options" : [ "DelaySave", "WithoutLog" ], "table" : { "a" : 1 } })"},
        {"General", false, -1, R"({"a":)", 0, "configManager.setConfig", "<none>"},
        {"General", false, -1, "", 0, "configManager.setConfig", "<none>"},
        {"General", false, -1, nullptr, 0, "configManager.setConfig", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.json ? c.json : "(null)"));
        CReqConfigManagerConfigJson request(c.name, c.get);
        request.SetParams(kEnvelope, c.channel, c.json);
        request.SetOptions(c.options);
        // The marker is compared bare because EncodeBody gives that same text when the request has
        // nothing to send; every other case is wrapped in the shared envelope.
        const std::string expected =
            std::string(c.params) == "<none>" ? "<none>" : EnvelopeBody(c.method, c.params);
        EXPECT_EQ(EncodeBody(request), expected);
    }
}

// Only a true result with an options array sets apply flags. From the first two cases, NeedReboot
// is 0x2, NeedRestart 0x1 and ValidateFailed 0x10, so NeedReboot plus ValidateFailed gives 0x12.
// Names match case-sensitively, so "needreboot" and unknown names add nothing. A string in place
// of the array gives 0 flags with success. A false or missing result gives -1, and text that is
// not JSON gives 0x80000015.
TEST_F(ConfigRequestsTest, SetAnswersGiveTheApplyFlags) {
    struct Case {
        const char* answer;
        int32_t result;
        uint32_t flags;
    };
    const Case cases[] = {
        {R"({"result":true,"params":{"options":["NeedReboot","ValidateFailed"]}})", 0, 0x12},
        {R"({"result":true,"params":{"options":["NeedReboot","NeedRestart","needreboot","Other"]}})", 0, 0x3},
        {R"({"result":true,"params":{"options":["WriteFileError","CapsNotSupport"]}})", 0, 0xC},
        {R"({"result":true,"params":{"options":"NeedReboot"}})", 0, 0},
        {R"({"result":true})", 0, 0},
        {R"({"result":false,"params":{"options":["NeedReboot"]}})", -1, 0},
        {R"({"params":{}})", -1, 0},
        {"not json", static_cast<int32_t>(0x80000015), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CReqConfigManagerConfigJson request("General", false);
        // The set gets its envelope and a table that parses before its answer is read back.
        request.SetParams(kEnvelope, -1, "{}");
        EXPECT_EQ(ParseAnswer(request, c.answer), c.result);
        EXPECT_EQ(request.ApplyResult(), c.flags);
    }
}

// The get's answer as it lies in the host's buffer after the copy.
std::string ReplyAfter(int32_t channel, const std::string& answer, int32_t size, int32_t& length) {
    // The buffer is size zero bytes, and the copy below takes at most size - 1 of the answer, so
    // the text is always terminated before the rewrite runs.
    std::string buffer(static_cast<size_t>(size), '\0');
    std::memcpy(buffer.data(), answer.data(), std::min(answer.size(), static_cast<size_t>(size) - 1));
    CReqConfigManagerConfigJson request("General", true);
    request.SetParams({1, 2, 3}, channel, nullptr);
    // SetReplyChannel works in place on the host's buffer and returns the length of the text it
    // leaves there. Reading with c_str() stops at the first zero, so the result is exactly what
    // the host would see.
    length = request.SetReplyChannel(buffer.data(), size);
    return std::string(buffer.c_str());
}

// When params already carries "channel", the text is not re-encoded. Key order ("b" before "a")
// and the compact spacing survive. The returned length is the original length, even though the
// asked channel 3 differs from the device's 0.
TEST_F(ConfigRequestsTest, AReplyThatNamesItsChannelStaysAsTheDeviceSentIt) {
    const std::string answer = R"({"id":2,"params":{"channel":0,"table":{"b":1,"a":2}},"result":true})";
    int32_t length = -1;
    EXPECT_EQ(ReplyAfter(3, answer, 256, length), answer);
    EXPECT_EQ(length, static_cast<int32_t>(answer.size()));
}

TEST_F(ConfigRequestsTest, AReplyWithoutAChannelIsWrittenAgainWithTheAskedOne) {
    int32_t length = -1;
    // Without a channel, the whole reply is re-encoded with the asked channel inserted into
    // params. The encoder sorts keys ("a" before "b"), adds spaces and ends with a newline, and
    // the returned length counts that newline.
    const std::string rewritten = ReplyAfter(2, R"({"id":2,"params":{"table":{"b":1,"a":2}},"result":true})", 256, length);
    EXPECT_EQ(rewritten,
              R"({ "id" : 2, "params" : { "channel" : 2, "table" : { "a" : 2, "b" : 1 } }, "result" : true })"
              "\n");
    EXPECT_EQ(length, static_cast<int32_t>(rewritten.size()));

    // A refusal reaches the host too, with the channel it asked for.
    const std::string refused =
        ReplyAfter(-1, R"({"id":2,"result":false,"error":{"code":268959743}})", 256, length);
    EXPECT_EQ(refused,
              R"({ "error" : { "code" : 268959743 }, "id" : 2, "params" : { "channel" : -1 }, "result" : false })"
              "\n");

    // A rewritten text longer than the buffer is cut to size - 1 and still terminated.
    // (The device's 62 characters fit; their rewrite does not.)
    const std::string cut = ReplyAfter(7, R"({"id":2,"params":{"table":{"Name":"abcdefghi"}},"result":true})", 64, length);
    EXPECT_EQ(length, 63);
    EXPECT_EQ(cut, std::string(R"({ "id" : 2, "params" : { "channel" : 7, "table" : { "Name" : "abcdefghi" } }, "result" : true })")
                       .substr(0, 63));
}

TEST_F(ConfigRequestsTest, AReplyThatIsNotJsonIsLeftAlone) {
    int32_t length = -1;
    // A cut-off text fails to parse, so the buffer keeps its bytes and the returned length is 0.
    EXPECT_EQ(ReplyAfter(1, "{\"id\":2,\"par", 256, length), "{\"id\":2,\"par");
    EXPECT_EQ(length, 0);
}

TEST_F(ConfigRequestsTest, RestoreDeleteFileAndTheInstancePair) {
    CReqConfigManagerRestore restore;
    // Names are split on "&&" and each is trimmed of spaces and tabs, giving three entries here.
    restore.SetParams(kEnvelope, " General && Network\t&&Encode ");
    EXPECT_EQ(EncodeBody(restore),
              EnvelopeBody("configManager.restore", R"({ "names" : [ "General", "Network", "Encode" ] })"));
    EXPECT_EQ(ParseAnswer(restore, R"({"result":true})"), 0);
    EXPECT_EQ(ParseAnswer(restore, R"({"result":false})"), -1);
    for (const char* names : {static_cast<const char*>(nullptr), ""}) {
        CReqConfigManagerRestore none;
        none.SetParams(kEnvelope, names);
        EXPECT_EQ(EncodeBody(none), "<none>");
    }

    CReqConfigManagerDeleteFile deleteFile;
    deleteFile.SetEnvelope(kEnvelope);
    // deleteFile and destroy send only their method with empty params. Their answers are judged by
    // "result" alone, so false fails, and so does a missing result.
    EXPECT_EQ(EncodeBody(deleteFile), EnvelopeBody("configManager.deleteFile", ""));
    EXPECT_EQ(ParseAnswer(deleteFile, R"({"result":false})"), -1);

    CReqConfigManagerFactoryInstance instance;
    instance.SetEnvelope({100, 7, 0});
    // The full body shows that this request sends no params, only id, method and session.
    EXPECT_EQ(EncodeBody(instance), R"({ "id" : 7, "method" : "configManager.factory.instance", "session" : 100 })" "\n");
    EXPECT_EQ(ParseAnswer(instance, R"({"result":41})"), 0);
    // A numeric result is taken as the object id rather than as a success flag.
    EXPECT_EQ(instance.ObjectId(), 41u);
    // A request with no envelope set still parses its answer; a false result gives -1.
    CReqConfigManagerFactoryInstance refused;
    EXPECT_EQ(ParseAnswer(refused, R"({"result":false})"), -1);

    CReqConfigManagerDestroy destroy;
    destroy.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(destroy), EnvelopeBody("configManager.destroy", ""));
    EXPECT_EQ(ParseAnswer(destroy, R"({"id":7})"), -1);
}

TEST_F(ConfigRequestsTest, ClockRequests) {
    CReqGlobalGetCurrentTime get;
    get.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(get), EnvelopeBody("global.getCurrentTime", ""));
    // The time text is split into year, month, day, hour, minute and second. The result must be
    // true, so a null result at 175 fails with -1 even though params holds a valid time.
    ASSERT_EQ(ParseAnswer(get, R"({"result":true,"params":{"time":"2019-03-07 08:05:00"}})"), 0);
    const DeviceTime& read = get.GetResult();
    // GetResult fills both size fields as well as the time fields.
    EXPECT_EQ(read.dwSize, 36u);
    EXPECT_EQ(read.time.dwSize, 32u);
    EXPECT_EQ((std::array<int32_t, 7>{read.time.year, read.time.month, read.time.day, read.time.hour,
                                       read.time.minute, read.time.second, read.time.reserved}),
              (std::array<int32_t, 7>{2019, 3, 7, 8, 5, 0, 0}));

    CReqGlobalGetCurrentTime nullResult;
    EXPECT_EQ(ParseAnswer(nullResult, R"({"result":null,"params":{"time":"2019-03-07 08:05:00"}})"), -1);
    CReqGlobalGetCurrentTime shortText;
    // A short text still fills the fields it holds (year and month) but returns 0x80000015.
    EXPECT_EQ(ParseAnswer(shortText, R"({"result":true,"params":{"time":"2020-11"}})"),
              static_cast<int32_t>(0x80000015));
    EXPECT_EQ(shortText.GetResult().time.year, 2020);
    EXPECT_EQ(shortText.GetResult().time.month, 11);

    // second keeps the value EmptyDeviceTime gives it, which the expected body shows as 0. The set
    // writes the fields without zero padding, so the time goes out as "2019-3-7 8:5:0".
    DeviceTime block = EmptyDeviceTime();
    block.time.year = 2019;
    block.time.month = 3;
    block.time.day = 7;
    block.time.hour = 8;
    block.time.minute = 5;
    CReqGlobalSetCurrentTime set;
    set.SetParams(kEnvelope, block);
    EXPECT_EQ(EncodeBody(set), EnvelopeBody("global.setCurrentTime", R"({ "time" : "2019-3-7 8:5:0" })"));
    EXPECT_EQ(ParseAnswer(set, R"({"result":true})"), 0);
    EXPECT_EQ(ParseAnswer(set, R"({"result":null})"), -1);
}

// Nothing is copied unless the host's outer size holds 4 bytes plus the whole nested block its
// nested size claims. When it does, each field is copied only if it ends within the nested size.
// For example, 28/24 fits, since 4 + 24 = 28, and the 24 bytes cover the size plus five fields, so
// second stays -1. In 35/32, 4 + 32 = 36 exceeds 35, so nothing is copied.
TEST(ConfigCopiersTest, TheDeviceClockIsCopiedOnlyWhereBothBlocksHoldTheNestedTime) {
    DeviceTime source = EmptyDeviceTime();
    source.time = {32, 2019, 3, 7, 8, 5, 9, 0};
    struct Case {
        uint32_t outer;
        uint32_t nested;
        int32_t fieldsCopied;  // year, month, day, hour, minute, second, in order
    };
    const Case cases[] = {
        {36, 32, 6}, {36, 0, 0}, {20, 32, 0}, {20, 16, 3}, {35, 32, 0}, {0, 32, 0}, {28, 24, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outer) + "/" + std::to_string(c.nested));
        DeviceTime host{};
        host.dwSize = c.outer;
        host.time = {c.nested, -1, -1, -1, -1, -1, -1, 0};
        ParamConvertGetDeviceTime(&source, &host);
        const int32_t got[6] = {host.time.year, host.time.month, host.time.day,
                                host.time.hour, host.time.minute, host.time.second};
        const int32_t want[6] = {2019, 3, 7, 8, 5, 9};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], i < c.fieldsCopied ? want[i] : -1) << "field " << i;
        // The copier never writes the host's nested size field.
        EXPECT_EQ(host.time.dwSize, c.nested);
    }
}

TEST(ConfigCopiersTest, ConfigRecordsAreCutAtTheirFieldEnds) {
    QB_QueryConfigParam host{};
    // The outer size ends at nChannel's offset (16), so szName is read and nChannel 5 is not,
    // leaving the local channel at 0.
    host.dwSize = offsetof(QB_QueryConfigParam, nChannel);  // ends after the name
    host.szName = "General";
    host.nChannel = 5;
    QueryConfigParam local{sizeof(QueryConfigParam), nullptr, 0};
    ParamConvertQueryConfigIn(&host, &local);
    EXPECT_STREQ(local.szName, "General");
    EXPECT_EQ(local.nChannel, 0);

    QB_SetupConfigParam setup{sizeof(QB_SetupConfigParam), "Encode", 2, "{}"};
    SetupConfigParam in{sizeof(SetupConfigParam), nullptr, 0, nullptr};
    ParamConvertSetupConfigIn(&setup, &in);
    EXPECT_STREQ(in.szConfig, "{}");
    EXPECT_EQ(in.nChannel, 2);

    // The host layouts are pinned at compile time, so size cut-offs like the one above refer to
    // fixed offsets.
    static_assert(sizeof(QB_QueryConfigParam) == 24 && offsetof(QB_QueryConfigParam, nChannel) == 16);
    static_assert(sizeof(QB_QueryConfigResult) == 24 && offsetof(QB_QueryConfigResult, nReturnedLength) == 20);
    static_assert(sizeof(QB_SetupConfigParam) == 32 && offsetof(QB_SetupConfigParam, szConfig) == 24);
    static_assert(sizeof(QB_SetupConfigResult) == 8);
    static_assert(sizeof(QB_RestoreConfigParam) == 16);
    static_assert(sizeof(QB_DeviceTime) == 36 && sizeof(QB_SdkTime) == 32);
}

}  // namespace
