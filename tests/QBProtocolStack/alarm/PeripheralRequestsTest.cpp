// Bodies and answers of the services behind an alarm host's serial buses and analog inputs:
// the device-communication instance's unsigned channel, its capabilities with texts cut to
// their arrays, and the analog alarm capabilities, whose defence-area list counts every
// non-empty word.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QBProtocolStack/ReqTestFixture.h"
#include "analogAlarm/ReqAnalogAlarm.h"
#include "devComm/ReqDevComm.h"

namespace {

using PeripheralRequestsTest = ReqTest;

TEST_F(PeripheralRequestsTest, Bodies) {
    struct Case {
        std::function<std::unique_ptr<CReqBase>()> make;
        std::string body;
    };
    // Requests given only an envelope send no params, except the devComm instance, which always
    // sends its channel.
    const Case cases[] = {
        // No channel given: the constructor's -1 read as unsigned.
        {[] { auto r = std::make_unique<CReqDevCommFactoryInstance>(); r->SetEnvelope(kEnvelope); return r; },
         EnvelopeBody("devComm.factory.instance", R"({ "channel" : 4294967295 })")},
        {[] { auto r = std::make_unique<CReqDevCommFactoryInstance>(); r->SetParams(kEnvelope, 3); return r; },
         EnvelopeBody("devComm.factory.instance", R"({ "channel" : 3 })")},
        {[] { auto r = std::make_unique<CReqDevCommGetCaps>(); r->SetEnvelope(kEnvelope); return r; },
         EnvelopeBody("devComm.getCaps", "")},
        {[] { auto r = std::make_unique<CReqDevCommDestroy>(); r->SetEnvelope(kEnvelope); return r; },
         EnvelopeBody("devComm.destroy", "")},
        {[] { auto r = std::make_unique<CReqAnalogAlarmFactoryInstance>(); r->SetEnvelope(kEnvelope); return r; },
         EnvelopeBody("analogAlarm.factory.instance", "")},
        // The device spells the query with a capital A.
        {[] { auto r = std::make_unique<CReqAnalogAlarmGetCaps>(); r->SetEnvelope(kEnvelope); return r; },
         EnvelopeBody("AnalogAlarm.getCaps", "")},
        {[] { auto r = std::make_unique<CReqAnalogAlarmDestroy>(); r->SetEnvelope(kEnvelope); return r; },
         EnvelopeBody("analogAlarm.destroy", "")},
    };
    for (const Case& c : cases) {
        auto request = c.make();
        EXPECT_EQ(EncodeBody(*request), c.body);
    }
    CReqDevCommFactoryInstance factory;
    // A zero result is a failure. A result beyond the signed 32-bit range is kept whole as the
    // object id.
    EXPECT_EQ(ParseAnswer(factory, R"({"result":0})"), -1);
    EXPECT_EQ(ParseAnswer(factory, R"({"result":4000000000})"), 0);
    EXPECT_EQ(factory.ObjectId(), 4000000000u);
    CReqAnalogAlarmDestroy destroy;
    // Destroy reports a false result as -1.
    EXPECT_EQ(ParseAnswer(destroy, R"({"result":false})"), -1);
}

TEST_F(PeripheralRequestsTest, AnalogAlarmCapabilities) {
    struct Case {
        const char* answer;
        int32_t code;
        uint32_t analogs;
        int32_t count;
        std::vector<int32_t> slots;  // the first four
        int32_t maxDelay;
    };
    // Slot positions follow element positions. In the second case "Fullday" writes 3 into slot 0,
    // "delay" is counted but leaves slot 1 at 0, 5 is skipped, and "Intime" writes 1 into slot 3,
    // so the count is 3. In the nine-word case the count stops at 8 and the final "Delay" is
    // dropped.
    const Case cases[] = {
        // An empty word leaves its slot and the count alone; any other word is counted.
        {R"({"result":true,"params":{"caps":{"DefenceAreaTypes":["Delay","Other",""]}}})", 0, 0, 2, {2, 0, 0, 0}, 0},
        // Letter case matters; a non-text element is skipped like an empty word.
        {R"({"result":true,"params":{"caps":{"DefenceAreaTypes":["Fullday","delay",5,"Intime"]}}})", 0, 0, 3,
         {3, 0, 0, 1}, 0},
        {R"({"result":true,"params":{"caps":{"LocalAnalogs":4294967295,"MaxDelay":-3,
            "DefenceAreaTypes":["Intime","Intime","Intime","Intime","Intime","Intime","Intime","Intime","Delay"]}}})",
         0, 4294967295u, 8, {1, 1, 1, 1}, -3},
        {R"({"result":true,"params":{"caps":{"LocalAnalogs":6,"DefenceAreaTypes":null,"MaxDelay":null}}})", 0, 6, 0,
         {0, 0, 0, 0}, 0},
        // No "params": success with the block as constructed.
        {R"({"result":true})", 0, 0, 0, {0, 0, 0, 0}, 0},
        {R"({"result":false,"params":{"caps":{"LocalAnalogs":6}}})", -1, 0, 0, {0, 0, 0, 0}, 0},
        {R"({"params":{"caps":{"LocalAnalogs":6}}})", -1, 0, 0, {0, 0, 0, 0}, 0},
    };
    // Each answer goes to a fresh request, so the fields an answer does not reach show their
    // constructed values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CReqAnalogAlarmGetCaps request;
        EXPECT_EQ(ParseAnswer(request, c.answer), c.code);
        const AnalogAlarmCaps& caps = request.GetResult();
        // dwSize stays 48 on every path, whether the parse succeeds or fails.
        EXPECT_EQ(caps.dwSize, 48u);
        // LocalAnalogs is unsigned, so 4294967295 is kept whole. A negative MaxDelay of -3 is kept
        // as well. On failure the params are ignored, even when present.
        EXPECT_EQ(caps.nLocalAnalogs, c.analogs);
        EXPECT_EQ(caps.nDefenceAreaTypeCount, c.count);
        EXPECT_EQ(std::vector<int32_t>(caps.nDefenceAreaTypes, caps.nDefenceAreaTypes + 4), c.slots);
        EXPECT_EQ(caps.nMaxDelay, c.maxDelay);
    }
}

TEST_F(PeripheralRequestsTest, DevCommCapabilities) {
    struct Case {
        const char* answer;
        int32_t code;
        std::string mode;
        int32_t internal;
        std::string bus;
    };
    // IsInternal accepts the number 1 as well as true. Missing members leave empty texts and 0.
    const Case cases[] = {
        {R"({"result":true,"params":{"caps":{"Mode":"Master","IsInternal":true,"Bus":"RS485"}}})", 0, "Master", 1,
         "RS485"},
        // Texts are cut to 31 and 15 bytes.
        {R"({"result":true,"params":{"caps":{"Mode":"0123456789012345678901234567890123","IsInternal":false,
            "Bus":"abcdefghijklmnopqrstuvwxyz"}}})",
         0, "0123456789012345678901234567890", 0, "abcdefghijklmno"},
        {R"({"result":true,"params":{"caps":{"IsInternal":1}}})", 0, "", 1, ""},
        {R"({"result":true})", 0, "", 0, ""},
        {R"({"result":false,"params":{"caps":{"Mode":"Master"}}})", -1, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CReqDevCommGetCaps request;
        // A false result leaves Mode empty even though the answer gives one.
        EXPECT_EQ(ParseAnswer(request, c.answer), c.code);
        const DevCommCaps& caps = request.GetResult();
        EXPECT_EQ(std::string(caps.szMode), c.mode);
        EXPECT_EQ(caps.bInternal, c.internal);
        EXPECT_EQ(std::string(caps.szBus), c.bus);
    }
}

// Wrong-typed members, text that is not JSON, and an empty answer must not throw. They leave the
// analog count at 0 and the mode text empty.
TEST_F(PeripheralRequestsTest, MalformedAnswersDecodeLeniently) {
    for (const char* answer : {R"({"result":true,"params":{"caps":[]}})", R"({"result":true,"params":"x"})",
                               R"({"result":true,"params":{"caps":{"DefenceAreaTypes":{"a":1},"LocalAnalogs":"x",
                                   "Mode":7,"Bus":[],"IsInternal":{}}}})",
                               "not json", ""}) {
        SCOPED_TRACE(answer);
        CReqAnalogAlarmGetCaps analog;
        EXPECT_NO_THROW(ParseAnswer(analog, answer));
        EXPECT_EQ(analog.GetResult().nDefenceAreaTypeCount, 0);
        CReqDevCommGetCaps devComm;
        EXPECT_NO_THROW(ParseAnswer(devComm, answer));
        EXPECT_EQ(devComm.GetResult().szMode[0], '\0');
    }
}

}  // namespace
