#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ParamConvert.h"
#include "eventManager/ReqEventManagerAttach.h"
#include "eventManager/ReqEventManagerDestroy.h"
#include "eventManager/ReqEventManagerDetach.h"
#include "eventManager/ReqEventManagerFactoryInstance.h"
#include "eventManager/ReqEventManagerGetCaps.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using EventSubscriptionTest = ReqTest;

// strncpy, bounded by the array, pads the rest of the zeroed list with NULs. dwSize holds the full
// record size, which the copier test reads back as 1028 bytes.
EventCodeList Codes(const char* text) {
    EventCodeList list{};
    list.dwSize = sizeof(list);
    std::strncpy(list.codes, text, sizeof(list.codes));
    return list;
}

EventAttachParam Attach(const char* codes, uint32_t proc = 0, uint32_t object = 0) {
    return {Codes(codes), proc, object};
}

// Codes are split at "&&" with surrounding spaces trimmed. proc and object go into params only
// when proc is non-zero: the All case with object 9 but proc 0 sends neither of them.
TEST_F(EventSubscriptionTest, AttachBodies) {
    struct Case {
        EventAttachParam param;
        const char* params;  // "<none>" when nothing is sent
    };
    const Case cases[] = {
        {Attach("AlarmLocal&&VideoMotion"), R"({ "codes" : [ "AlarmLocal", "VideoMotion" ] })"},
        {Attach("AlarmLocal&&VideoMotion", 7, 9), R"({ "codes" : [ "AlarmLocal", "VideoMotion" ], "object" : 9, "proc" : 7 })"},
        {Attach("All"), R"({ "codes" : [ "All" ] })"},
        {Attach("All", 0, 9), R"({ "codes" : [ "All" ] })"},
        {Attach(" DoorStatus && BreakIn "), R"({ "codes" : [ "DoorStatus", "BreakIn" ] })"},
        {Attach(""), "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        CReqEventManagerAttach request;
        request.SetParams(kEnvelope, c.param);
        const std::string expected =
            std::string(c.params) == "<none>" ? "<none>" : EnvelopeBody("eventManager.attach", c.params);
        EXPECT_EQ(EncodeBody(request), expected);
    }

    // The whole 1024 bytes of codes without a NUL: the text ends with the array.
    EventAttachParam full{};
    full.codeList.dwSize = sizeof(full.codeList);
    std::memset(full.codeList.codes, 'A', sizeof(full.codeList.codes));
    // proc is filled with the same 0x41 byte as the text, so a read running past the 1024 bytes
    // would add more A's. As a number it prints as 1094795585. object 0 is still sent because proc
    // is non-zero.
    full.proc = 0x41414141;
    CReqEventManagerAttach request;
    request.SetParams(kEnvelope, full);
    EXPECT_EQ(EncodeBody(request), EnvelopeBody("eventManager.attach", R"({ "codes" : [ ")" + std::string(1024, 'A') +
                                                                           R"(" ], "object" : 0, "proc" : 1094795585 })"));
}

// A numeric SID up to 4294967295 is kept. A string SID or a negative one leaves Sid at 0 while the
// answer still counts as success. A missing or false result gives -1, and empty text gives
// kReqInvalidAnswer.
TEST_F(EventSubscriptionTest, AttachAnswers) {
    struct Case {
        const char* answer;
        int32_t code;
        uint32_t sid;
    };
    const Case cases[] = {
        {R"({"result":true,"params":{"SID":1234}})", 0, 1234},
        {R"({"result":true,"params":{"SID":4294967295}})", 0, 4294967295u},
        {R"({"result":true,"params":{"SID":"12"}})", 0, 0},
        {R"({"result":true,"params":{"SID":-1}})", 0, 0},
        {R"({"result":true})", 0, 0},
        {R"({"result":false,"params":{"SID":12}})", -1, 0},
        {R"({"params":{"SID":12}})", -1, 0},
        {"", kReqInvalidAnswer, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CReqEventManagerAttach request;
        EXPECT_EQ(ParseAnswer(request, c.answer), c.code);
        EXPECT_EQ(request.Sid(), c.sid);
    }
}

// The body is spelled out rather than built with EnvelopeBody because it carries an object member
// taken from the block's objectId. SID sorts before codes because capital letters come first in
// byte order. Neither paramsObject nor the block's requestId appears anywhere in the body.
TEST_F(EventSubscriptionTest, DetachBodyIsBuiltFromTheBlock) {
    EventDetachParam param{};
    param.codeList = Codes("AlarmLocal&&VideoMotion");
    param.sid = 55;
    param.proc = 7;
    param.paramsObject = 9;
    param.objectId = 0;
    param.requestId = 99;
    CReqEventManagerDetach request;
    request.SetParams(kEnvelope, param);
    EXPECT_EQ(request.RequestId(), 7u) << "the send-and-wait matches the answer by the base's id";
    EXPECT_EQ(EncodeBody(request),
              R"({ "id" : 7, "method" : "eventManager.detach", "object" : 0, )"
              R"("params" : { "SID" : 55, "codes" : [ "AlarmLocal", "VideoMotion" ], "proc" : 7 }, "session" : 100 })"
              "\n");

    // With proc 0 the proc key drops out, and objectId 12 becomes the body's object.
    param.proc = 0;
    param.objectId = 12;
    request.SetParams(kEnvelope, param);
    EXPECT_EQ(EncodeBody(request),
              R"({ "id" : 7, "method" : "eventManager.detach", "object" : 12, )"
              R"("params" : { "SID" : 55, "codes" : [ "AlarmLocal", "VideoMotion" ] }, "session" : 100 })"
              "\n");

    // An empty code list suppresses the whole detach, just as it does for attach.
    param.codeList = Codes("");
    request.SetParams(kEnvelope, param);
    EXPECT_EQ(EncodeBody(request), "<none>");

    CReqEventManagerDetach answer;
    // A boolean true succeeds. A numeric 0, an empty object or false all give -1, and text that is
    // not JSON gives kReqInvalidAnswer.
    EXPECT_EQ(ParseAnswer(answer, R"({"result":true})"), 0);
    EXPECT_EQ(ParseAnswer(answer, R"({"result":false})"), -1);
    EXPECT_EQ(ParseAnswer(answer, R"({"result":0})"), -1);
    EXPECT_EQ(ParseAnswer(answer, R"({})"), -1);
    EXPECT_EQ(ParseAnswer(answer, "]"), kReqInvalidAnswer);
}

TEST_F(EventSubscriptionTest, FactoryAndDestroy) {
    CReqEventManagerFactoryInstance factory;
    factory.SetEnvelope({100, 7, 0});
    EXPECT_EQ(EncodeBody(factory), R"({ "id" : 7, "method" : "eventManager.factory.instance", "session" : 100 })"
                                   "\n");
    // The factory's result is the object id itself, so 21 is stored and returned by ObjectId.
    EXPECT_EQ(ParseAnswer(factory, R"({"result":21})"), 0);
    EXPECT_EQ(factory.ObjectId(), 21u);
    // The second factory class shares the method name and refuses a zero, false or missing result.
    CReqEventManagerFactoryInstance2 factory2;
    EXPECT_EQ(factory2.MethodName(), "eventManager.factory.instance");
    EXPECT_EQ(ParseAnswer(factory2, R"({"result":0})"), -1);
    EXPECT_EQ(ParseAnswer(factory2, R"({"result":false})"), -1);
    EXPECT_EQ(ParseAnswer(factory2, R"({})"), -1);

    CReqEventManagerDestroy destroy;
    destroy.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(destroy), EnvelopeBody("eventManager.destroy", ""));
    CReqEventManagerDestroy2 destroy2;
    // Both destroy classes need a true result; an answer with params but no result gives -1.
    for (CReqBase* request : {static_cast<CReqBase*>(&destroy), static_cast<CReqBase*>(&destroy2)}) {
        EXPECT_EQ(ParseAnswer(*request, R"({"result":true})"), 0);
        EXPECT_EQ(ParseAnswer(*request, R"({"result":false})"), -1);
        EXPECT_EQ(ParseAnswer(*request, R"({"params":null})"), -1);
    }
}

TEST_F(EventSubscriptionTest, CapsAnswers) {
    CReqEventManagerGetCaps request;
    request.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(request), EnvelopeBody("eventManager.getCaps", ""));

    CReqEventManagerGetCaps beep;
    // Result is compared byte for byte with a zeroed record holding dwSize 68 and only beepEnable
    // set, so the parser must fill dwSize and leave every other word at 0.
    ASSERT_EQ(ParseAnswer(beep, R"({"result":true,"params":{"caps":{"BeepEnable":true}}})"), 0);
    EventManagerCaps expected{};
    expected.dwSize = 68;
    expected.beepEnable = 1;
    EXPECT_EQ(std::memcmp(&beep.Result(), &expected, sizeof expected), 0) << "word 7 alone is set";

    CReqEventManagerGetCaps all;
    // Non-boolean values still count: 1, the string yes and the array [1] all read as 1, while 0
    // and false read as 0. The unknown Other key touches no reserved word.
    ASSERT_EQ(ParseAnswer(all, R"({"result":true,"params":{"caps":{"AlarmOutEnable":1,"BeepEnable":false,)"
                               R"("MMSEnable":"yes","SupportAlarmBell":0,"SupportAccessControl":[1],)"
                               R"("SupportAlarmServer":true,"Other":true}}})"),
              0);
    const EventManagerCaps& caps = all.Result();
    EXPECT_EQ(caps.alarmOutEnable, 1u);
    EXPECT_EQ(caps.beepEnable, 0u);
    EXPECT_EQ(caps.mmsEnable, 1u);
    EXPECT_EQ(caps.supportAlarmBell, 0u);
    EXPECT_EQ(caps.supportAccessControl, 1u);
    EXPECT_EQ(caps.supportAlarmServer, 1u);
    EXPECT_EQ(caps.reserved1 | caps.reserved2 | caps.reserved15 | caps.reserved16, 0u);

    // A missing params member, a caps value that is not an object, or a false result all leave
    // beepEnable at 0, even where the text sets it.
    for (const char* answer : {R"({"result":true})", R"({"result":true,"params":{"caps":5}})",
                               R"({"result":false,"params":{"caps":{"BeepEnable":true}}})"}) {
        SCOPED_TRACE(answer);
        CReqEventManagerGetCaps other;
        ParseAnswer(other, answer);
        EXPECT_EQ(other.Result().beepEnable, 0u);
    }
    CReqEventManagerGetCaps refused;
    EXPECT_EQ(ParseAnswer(refused, R"({"result":false})"), -1);
}

// The copier is bounded by the destination's own dwSize and its nested codeList.dwSize. With both
// at full size, the text, proc and object all arrive, and the nested size stays 1028.
TEST(EventCopierTest, SubscribeRecordCopiesByNestedSize) {
    EventSubscribeParam source{};
    source.dwSize = sizeof(source);
    source.codeList = Codes("AlarmLocal&&VideoMotion");
    source.proc = 7;
    source.object = 9;

    EventSubscribeParam destination{};
    destination.dwSize = sizeof(destination);
    destination.codeList.dwSize = sizeof(destination.codeList);
    ParamConvertEventManagerAttach(&source, &destination);
    EXPECT_STREQ(destination.codeList.codes, "AlarmLocal&&VideoMotion");
    EXPECT_EQ(destination.codeList.dwSize, 1028u);
    EXPECT_EQ(destination.proc, 7u);
    EXPECT_EQ(destination.object, 9u);

    // A nested size of 0 counts as the full list, but its copier copies nothing.
    EventSubscribeParam zeroList{};
    zeroList.dwSize = sizeof(zeroList);
    ParamConvertEventManagerAttach(&source, &zeroList);
    EXPECT_STREQ(zeroList.codeList.codes, "");
    EXPECT_EQ(zeroList.proc, 7u);
    EXPECT_EQ(zeroList.object, 9u);

    // A host whose list claims 8 bytes: its proc and object sit 1020 bytes lower in the bounds,
    // so an outer size of 20 reaches both; the text is not copied.
    EventSubscribeParam shortList{};
    shortList.dwSize = 20;
    shortList.codeList.dwSize = 8;
    ParamConvertEventManagerAttach(&source, &shortList);
    EXPECT_STREQ(shortList.codeList.codes, "");
    EXPECT_EQ(shortList.proc, 7u);
    EXPECT_EQ(shortList.object, 9u);

    // An outer size that ends inside proc copies the list but neither word.
    EventSubscribeParam shortOuter{};
    // 1034 covers the outer dwSize (4 bytes) and the full list (1028), which end at byte 1032.
    // proc spans bytes 1032 to 1036, so neither it nor object after it is copied.
    shortOuter.dwSize = 1034;
    shortOuter.codeList.dwSize = sizeof(shortOuter.codeList);
    ParamConvertEventManagerAttach(&source, &shortOuter);
    EXPECT_STREQ(shortOuter.codeList.codes, "AlarmLocal&&VideoMotion");
    EXPECT_EQ(shortOuter.proc, 0u);
    EXPECT_EQ(shortOuter.object, 0u);
}

// The destination's dwSize bounds the copy: 32 bytes cover dwSize and words 1 to 7. So
// alarmOutEnable and beepEnable are copied, while supportAlarmServer and reserved16 keep their
// earlier values of 0 and 77.
TEST(EventCopierTest, CapsCopyWordByWord) {
    EventManagerCaps source{};
    source.dwSize = sizeof(source);
    source.alarmOutEnable = 1;
    source.beepEnable = 1;
    source.supportAlarmServer = 1;
    source.reserved16 = 5;
    EventManagerCaps destination{};
    destination.dwSize = 32;  // reaches word 7, BeepEnable
    destination.reserved16 = 77;
    ParamConvertEventManagerCaps(&source, &destination);
    EXPECT_EQ(destination.alarmOutEnable, 1u);
    EXPECT_EQ(destination.beepEnable, 1u);
    EXPECT_EQ(destination.supportAlarmServer, 0u);
    EXPECT_EQ(destination.reserved16, 77u);
    // Raising the size to the full 68 bytes lets the later words through, reserved16 included.
    destination.dwSize = 68;
    ParamConvertEventManagerCaps(&source, &destination);
    EXPECT_EQ(destination.supportAlarmServer, 1u);
    EXPECT_EQ(destination.reserved16, 5u);
}

}  // namespace
