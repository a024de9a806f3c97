// Bodies and answers of the alarm host's requests: arming and bypass with their password
// digests, capabilities, outputs, sub-systems, states, the event log and event confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LogFunc/ReqGetAlarmEventLog.h"
#include "MD5Text.h"
#include "QBProtocolStack/ReqTestFixture.h"
#include "alarm/ReqAlarmGetActivateDefenceArea.h"
#include "alarm/ReqAlarmGetAlarmCaps.h"
#include "alarm/ReqAlarmGetBypassMode.h"
#include "alarm/ReqAlarmOutputs.h"
#include "alarm/ReqAlarmSetArmMode.h"
#include "alarm/ReqAlarmSetBypassMode.h"
#include "alarm/ReqAlarmSetDefenceMode.h"
#include "alarm/ReqAlarmStates.h"
#include "alarmSubSystem/ReqAlarmSubSystem.h"
#include "alarmSubregion/ReqAlarmSubregionSetArmMode.h"
#include "commPort/ReqCommPort.h"
#include "eventManager/ReqEventManagerConfirmEvent.h"

namespace {

using AlarmRequestsTest = ReqTest;

// Builds a login digest context whose random is always "999" and whose realm defaults to "R". The
// encryption word alone decides which password form a request sends. Each text is copied with
// strcpy into the context's arrays.
LoginDigestContext Context(const char* encryption, const char* realm = "R") {
    LoginDigestContext context{};
    std::strcpy(context.realm, realm);
    std::strcpy(context.random, "999");
    std::strcpy(context.encryption, encryption);
    return context;
}

// Returns the upper-case hex MD5 of the text: 32 characters, with the zeroed 33rd byte left as the
// terminator.
std::string Md5(const std::string& text) {
    char hex[33] = {};
    MD5HexUpper(text.data(), static_cast<uint32_t>(text.size()), hex);
    return hex;
}

// Builds the expected old-style form. MD5OldDigest writes a short code from the password alone
// into the zeroed nine-byte array, and that code is hashed once more with Md5, so neither user nor
// realm enters it.
std::string OldDigestOf(const char* password) {
    char code[9] = {};
    MD5OldDigest(code, password);
    return Md5(code);
}

// Expected per word: "Default", "default" and an empty word all give the double MD5 form.
// "OldDigest" gives the same text whatever the realm. "BASIC" and "Basic" both give the Basic
// form. An unknown word such as "Kerberos" leaves no body at all.
TEST_F(AlarmRequestsTest, ArmingPasswordDigestsFollowTheLoginsAuthorityType) {
    // The inner hash covers "user:realm:password" built from the user given to SetParams, the
    // context realm and the password. The outer hash covers that hex text. The context's random
    // "999" takes no part.
    const std::string defaultForm = Md5(Md5("u:R:pw"));
    struct Case {
        const char* encryption;
        const char* realm;
        const char* password;
        std::string pwd;  // "<none>" when nothing may be sent
    };
    const Case cases[] = {
        {"Default", "R", "pw", defaultForm},
        {"default", "R", "pw", defaultForm},
        {"", "R", "pw", defaultForm},
        {"OldDigest", "R", "pw", OldDigestOf("pw")},
        {"OldDigest", "other realm", "pw", OldDigestOf("pw")},
        {"BASIC", "R", "pw", "dTpwdw=="},
        {"Basic", "R", "", "dTo="},
        {"Kerberos", "R", "pw", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encryption);
        CReqAlarmSetArmMode request;
        // The input's last member is 0, which the expected body spells as "Disarming".
        request.SetParams(kEnvelope, AlarmArmModeInput{sizeof(AlarmArmModeInput), c.password, 0}, Context(c.encryption, c.realm), "u");
        const std::string expected = c.pwd == "<none>" ? "<none>"
            : EnvelopeBody("alarm.setArmMode", R"({ "mode" : "Disarming", "pwd" : ")" + c.pwd + "\" }");
        EXPECT_EQ(EncodeBody(request), expected);
    }
}

TEST_F(AlarmRequestsTest, ArmingAndBypassBodies) {
    const LoginDigestContext basic = Context("Basic");
    CReqAlarmSetArmModeEx ex;
    // For these numbers the extended input is expected to encode as mode "ForceArming" with
    // profile "RightNow", and the password "p" goes through the Basic form.
    ex.SetParams(kEnvelope, AlarmArmModeExInput{sizeof(AlarmArmModeExInput), 2, "p", 4, 9}, basic, "u");
    EXPECT_EQ(EncodeBody(ex), EnvelopeBody("alarm.setArmMode", R"({ "mode" : "ForceArming", "profile" : "RightNow", "pwd" : "dTpw" })"));

    const int32_t local[] = {1, 2};
    CReqAlarmSetBypassMode bypass;
    // Two local channels and an empty extended list, so only a "Local" array is expected. Mode 3
    // is spelled "Isolated".
    bypass.SetParams(kEnvelope, AlarmBypassModeInput{sizeof(AlarmBypassModeInput), "p", 3, 2, local, 0, nullptr}, basic, "u");
    EXPECT_EQ(EncodeBody(bypass),
              EnvelopeBody("alarm.setBypassMode", R"({ "channels" : { "Local" : [ 1, 2 ] }, "mode" : "Isolated", "pwd" : "dTpw" })"));
    CReqAlarmSetBypassMode unknownMode;
    // Mode 0 has no bypass word, so nothing is encoded for this request.
    unknownMode.SetParams(kEnvelope, AlarmBypassModeInput{sizeof(AlarmBypassModeInput), "p", 0, 2, local, 0, nullptr}, basic, "u");
    EXPECT_EQ(EncodeBody(unknownMode), "<none>");

    DefenceModeInput defence{};
    defence.dwSize = sizeof defence;
    // The password array is filled to its last byte with no terminator. The test checks only that
    // encoding still yields channel and mode and leaves out any object member.
    std::memset(defence.szPassword, 'x', sizeof defence.szPassword);  // no terminator
    defence.nChannel = 4;
    defence.nMode = 2;
    CReqAlarmSetDefenceMode setDefence;
    // The braces give session, id and object. The full subregion body below shows session 100 and
    // id 7 with no object member.
    setDefence.SetParams({100, 7, 0}, defence, basic, "u");
    const std::string body = EncodeBody(setDefence);
    EXPECT_NE(body.find(R"("channel" : 4, "mode" : "Disarming")"), std::string::npos) << body;
    EXPECT_EQ(body.find("object"), std::string::npos);
    // Mode 0 has no word. Only the "mode" member is dropped, and the rest of the body is still
    // sent.
    defence.nMode = 0;
    setDefence.SetParams({100, 7, 0}, defence, basic, "u");
    EXPECT_EQ(EncodeBody(setDefence).find("mode"), std::string::npos);

    SubregionArmModeInput subregion{sizeof(SubregionArmModeInput), 6, "p", 1};
    CReqAlarmSubregionSetArmMode setSubregion;
    setSubregion.SetParams({100, 7, 0}, subregion, basic, "u");
    // The whole line is spelled out here: members are sorted by name, the envelope's object is
    // left out, and the text ends with a newline.
    EXPECT_EQ(EncodeBody(setSubregion),
              R"({ "id" : 7, "method" : "alarmSubregion.setArmMode", "params" : { "channel" : 6, "mode" : "Arming", "pwd" : "dTpw" }, "session" : 100 })"
              "\n");
}

TEST_F(AlarmRequestsTest, ArmingAnswers) {
    const std::string detail = R"({"result":true,"params":{"detail":{"AlarmSource":[3]}}})";
    CReqAlarmSetArmModeEx ex;
    // The extended arm request fills its alarm sources from "detail" yet returns -1 for this
    // answer. The subregion request returns 0 for the same text.
    EXPECT_EQ(ParseAnswer(ex, detail), -1);
    EXPECT_EQ(ex.GetResult().nSourceCount, 1);
    EXPECT_EQ(ex.GetResult().nSources[0], 3);
    CReqAlarmSubregionSetArmMode subregion;
    EXPECT_EQ(ParseAnswer(subregion, detail), 0);
    EXPECT_EQ(subregion.GetResult().nSourceCount, 1);
    CReqAlarmSetDefenceMode defence;
    // For the defence request a false result is reported as kReqInvalidAnswer, not -1.
    EXPECT_EQ(ParseAnswer(defence, R"({"result":false})"), kReqInvalidAnswer);

    const int32_t channels[] = {1, 2, 3};
    int32_t modes[3] = {9, 9, 9};
    CReqAlarmGetBypassMode get;
    // Three local channels are asked for. The mode slots are preset to 9 so the test can see which
    // ones the answer writes.
    get.SetParams(kEnvelope, AlarmBypassModeQuery{sizeof(AlarmBypassModeQuery), 3, channels, 0, nullptr, modes, nullptr});
    EXPECT_EQ(EncodeBody(get), EnvelopeBody("alarm.getBypassMode", R"({ "channels" : { "Local" : [ 1, 2, 3 ] } })"));
    EXPECT_EQ(ParseAnswer(get, R"({"result":true,"params":{"modes":{"Local":["bypass","Normal"]}}})"), 0);
    // Lower-case "bypass" reads as 1 and "Normal" as 2. The third slot has no answer element and
    // is reset to 0 rather than left at 9.
    EXPECT_EQ((std::vector<int32_t>(modes, modes + 3)), (std::vector<int32_t>{1, 2, 0}));

    ActivatedDefenceAreaEntry areas[2] = {};
    // Year 1234 marks the second record so the test can tell whether decoding touched it.
    areas[1].stuActivationTime.nYear = 1234;
    CReqAlarmGetActivateDefenceArea activated;
    // There is room for two records. The expected body carries no params at all.
    activated.SetParams(kEnvelope, ActivatedDefenceAreaQuery{sizeof(ActivatedDefenceAreaQuery), 2, 0, areas, 0, 0, nullptr});
    EXPECT_EQ(EncodeBody(activated), EnvelopeBody("alarm.getActivateDefenceArea", ""));
    EXPECT_EQ(ParseAnswer(activated, R"({"result":true,"params":{"defenceAreas":[{"Channel":4,"ActivationTime":0},
        {"Channel":5,"ActivationTime":-1},{},{},{}]}})"), 0);
    // All five areas are counted, although the array holds only two records to write.
    EXPECT_EQ(activated.GetResult().nCount, 5);
    EXPECT_EQ(areas[0].nChannel, 4);
    // An activation time of 0 decodes to the year 1970.
    EXPECT_EQ(areas[0].stuActivationTime.nYear, 1970);
    EXPECT_EQ(areas[1].stuActivationTime.nYear, 1234) << "a negative time leaves the record";
}

TEST_F(AlarmRequestsTest, CapabilityAnswers) {
    CReqAlarmGetAlarmCaps caps;
    caps.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(caps), EnvelopeBody("alarm.getAlarmCaps", ""));
    EXPECT_EQ(ParseAnswer(caps, R"({"result":true,"params":{"caps":{"DefenceAreaTypes":["Delay","x","Intime","delay"],"MaxDelay":30}}})"), 0);
    // Only known words are counted, but each element keeps its own slot. "Delay" writes 2 into
    // slot 0, "x" leaves slot 1 at 0, "Intime" writes 1 into slot 2, and lower-case "delay" leaves
    // slot 3 at 0, so the count is 2.
    EXPECT_EQ(caps.GetResult().nDefenceAreaTypeCount, 2);
    EXPECT_EQ((std::vector<int32_t>(caps.GetResult().nDefenceAreaTypes, caps.GetResult().nDefenceAreaTypes + 4)),
              (std::vector<int32_t>{2, 0, 1, 0}));
    EXPECT_EQ(caps.GetResult().nMaxDelay, 30);

    CReqAlarmGetExAlarmCaps ex;
    EXPECT_EQ(ParseAnswer(ex, R"({"result":true,"params":{"caps":{"DefenceAreaTypes":["Delay","x","Intime"],
        "SupportSenseMethod":[["GasSensor","shocksensor"],null],"ProtocolList":["TN_AlarmBox","Other"]}}})"), 0);
    const ExAlarmCaps& e = ex.GetResult();
    // Unlike the plain capabilities, the extended form counts all three elements, the unknown "x"
    // included.
    EXPECT_EQ(e.nDefenceAreaTypeCount, 3);
    // The null group still counts as a group, with no methods.
    EXPECT_EQ(e.nSenseMethodGroupCount, 2);
    // "GasSensor" reads as 2 and lower-case "shocksensor" as 8, so sense-method words are matched
    // regardless of letter case.
    EXPECT_EQ(e.stuSenseMethods[0].nMethods[0], 2);
    EXPECT_EQ(e.stuSenseMethods[0].nMethods[1], 8);
    EXPECT_EQ(e.stuSenseMethods[1].nCount, 0);
    // Flags follow a fixed list: "TN_AlarmBox" sets the first flag, and "Other" leaves the second
    // at 0.
    EXPECT_EQ(e.nProtocolFlags[0], 1);
    EXPECT_EQ(e.nProtocolFlags[1], 0);

    CReqAlarmGetExAlarmBoxCaps box;
    box.SetEnvelope(kEnvelope);
    // With no channel set, the box capabilities query sends channel -1.
    EXPECT_EQ(EncodeBody(box), EnvelopeBody("alarm.getExAlarmBoxCaps", R"({ "channel" : -1 })"));
    // A null result counts as failure.
    EXPECT_EQ(ParseAnswer(box, R"({"result":null})"), -1);
}

TEST_F(AlarmRequestsTest, OutputSubSystemAndSerialPortBodies) {
    struct Case {
        std::function<std::unique_ptr<CReqBase>()> make;
        std::string body;
    };
    // Each factory builds a fresh request. Expected: the bell without a channel sends -1;
    // alarm-out action 1 is "on" and 2 is "off"; any non-zero value given to setActive is true;
    // device-count type 22 becomes "AlarmKeyboard", and a type without a word drops the params.
    const Case cases[] = {
        {[] { auto r = std::make_unique<CReqAlarmStartAlarmBell>(); r->SetEnvelope(kEnvelope); return r; },
         EnvelopeBody("alarm.startAlarmBell", R"({ "channel" : -1 })")},
        {[] { auto r = std::make_unique<CReqAlarmStopAlarmBell>(); r->SetParams(kEnvelope, 2); return r; },
         EnvelopeBody("alarm.stopAlarmBell", R"({ "channel" : 2 })")},
        {[] { auto r = std::make_unique<CReqAlarmSetAlarmOut>(); r->SetParams(kEnvelope, {12, 3, 1}); return r; },
         EnvelopeBody("alarm.setAlarmOut", R"({ "action" : "on", "channel" : 3 })")},
        {[] { auto r = std::make_unique<CReqAlarmSetAlarmOut>(); r->SetParams(kEnvelope, {12, 3, 2}); return r; },
         EnvelopeBody("alarm.setAlarmOut", R"({ "action" : "off", "channel" : 3 })")},
        {[] { auto r = std::make_unique<CReqAlarmSetSilentAlarm>(); r->SetEnvelope(kEnvelope); return r; },
         EnvelopeBody("alarm.setSilentAlarm", "")},
        {[] { auto r = std::make_unique<CReqAlarmSubSystemFactoryInstance>(); r->SetParams(kEnvelope, 2); return r; },
         EnvelopeBody("alarmSubSystem.factory.instance", R"({ "channel" : 2 })")},
        {[] { auto r = std::make_unique<CReqAlarmSubSystemSetActive>(); r->SetParams(kEnvelope, 5); return r; },
         EnvelopeBody("alarmSubSystem.setActive", R"({ "active" : true })")},
        {[] { auto r = std::make_unique<CReqAlarmSubSystemSetActive>(); r->SetParams(kEnvelope, 0); return r; },
         EnvelopeBody("alarmSubSystem.setActive", R"({ "active" : false })")},
        {[] { auto r = std::make_unique<CReqCommPortGetDeviceCount>(); r->SetParams(kEnvelope, 22); return r; },
         EnvelopeBody("commPort.getDeviceCount", R"({ "type" : "AlarmKeyboard" })")},
        {[] { auto r = std::make_unique<CReqCommPortGetDeviceCount>(); r->SetParams(kEnvelope, 5); return r; },
         EnvelopeBody("commPort.getDeviceCount", "")},
    };
    for (const Case& c : cases) {
        auto request = c.make();
        EXPECT_EQ(EncodeBody(*request), c.body);
    }
    CReqAlarmSetSilentAlarm silent;
    // A false result and an answer with no result at all both give -1.
    EXPECT_EQ(ParseAnswer(silent, R"({"result":false})"), -1);
    CReqAlarmStartAlarmBell bell;
    EXPECT_EQ(ParseAnswer(bell, R"({"id":1})"), -1);
    CReqAlarmSubSystemGetActiveStatus status;
    // "active" must be present. With it the call returns 0 and Active() gives 1; without it the
    // answer is invalid.
    EXPECT_EQ(ParseAnswer(status, R"({"result":true,"params":{"active":1}})"), 0);
    EXPECT_EQ(status.Active(), 1);
    EXPECT_EQ(ParseAnswer(status, R"({"result":true,"params":{}})"), kReqInvalidAnswer);
    CReqAlarmSubSystemFactoryInstance factory;
    // A zero result is taken as a failed instance call.
    EXPECT_EQ(ParseAnswer(factory, R"({"result":0})"), -1);
}

TEST_F(AlarmRequestsTest, StateBodiesAndAnswers) {
    int32_t in[2] = {}, exStates[8] = {};
    uint32_t exIndexes[8] = {};
    AlarmChannelsState state{};
    state.dwSize = sizeof state;
    // Type 4 is sent as "ExAlarmIn" in the condition.
    state.nType = 4;
    // There are only two In slots, while the answer below lists three states.
    state.nInCapacity = 2;
    state.pInStates = in;
    state.nExInCapacity = 8;
    state.pExInStates = exStates;
    state.pExInIndexes = exIndexes;
    CReqAlarmGetChannelsState channels;
    channels.SetParams(kEnvelope, state);
    EXPECT_EQ(EncodeBody(channels), EnvelopeBody("alarm.getChannelsState", R"({ "condition" : { "Type" : "ExAlarmIn" } })"));
    EXPECT_EQ(ParseAnswer(channels, R"({"result":true,"params":{"states":{"In":[true,false,true],"ExIn":[true,null,false]}}})"), 0);
    // The count reports all three In states, though only the first two slots are written.
    EXPECT_EQ(channels.GetResult().nInCount, 3);
    EXPECT_EQ(in[0], 1);
    EXPECT_EQ(in[1], 0);
    // The null in ExIn is skipped, so two states are kept. The index array records each kept
    // element's position in the answer: the false at position 2 lands in slot 1 with index 2.
    EXPECT_EQ(channels.GetResult().nExInCount, 2);
    EXPECT_EQ(exStates[1], 0);
    EXPECT_EQ(exIndexes[1], 2u);
    EXPECT_EQ(ParseAnswer(channels, R"({"result":false})"), 0);
    EXPECT_EQ(ParseAnswer(channels, R"({"result":true})"), -1);
    // Type 6 has no condition word, so the whole body is withheld.
    state.nType = 6;
    channels.SetParams(kEnvelope, state);
    EXPECT_EQ(EncodeBody(channels), "<none>");

    ExAlarmChannelEntry entries[2] = {};
    CReqAlarmGetExAlarmChannels ex;
    ex.SetParams(kEnvelope, ExAlarmChannelsQuery{sizeof(ExAlarmChannelsQuery), 2, 0, entries, 0, 0, nullptr});
    EXPECT_EQ(EncodeBody(ex), EnvelopeBody("alarm.getExAlarmChannels", R"({ "inCount" : 0, "outCount" : 0 })"));
    // The null element still fills the first entry, with name "NULL" and channel -1. The object
    // fills the second entry.
    EXPECT_EQ(ParseAnswer(ex, R"({"result":true,"params":{"in":[null,{"ExAlarmBox":1,"Channel":2,"Name":"N"}]}})"), 0);
    EXPECT_STREQ(entries[0].szName, "NULL");
    EXPECT_EQ(entries[0].nChannel, -1);
    EXPECT_EQ(entries[1].nChannel, 2);

    CReqAlarmGetSubSystem sub;
    // Ten elements are given and only eight are kept. "Active" reads as 1, "undistributed" as 3,
    // and the unknown "x" as 0.
    EXPECT_EQ(ParseAnswer(sub, R"({"result":true,"params":{"State":["Active","undistributed","x",1,2,3,4,5,6,7]}})"), 0);
    EXPECT_EQ(sub.GetResult().nCount, 8);
    EXPECT_EQ(sub.GetResult().nStates[0], 1);
    EXPECT_EQ(sub.GetResult().nStates[1], 3);
    EXPECT_EQ(sub.GetResult().nStates[2], 0);

    CReqAlarmGetFaultState fault;
    // Type 3 is sent as "KBFault". An unknown type 9 is still sent, as a null element in the list.
    fault.SetParams(kEnvelope, 3);
    EXPECT_EQ(EncodeBody(fault), EnvelopeBody("alarm.getFaultState", R"({ "type" : [ "KBFault" ] })"));
    fault.SetParams(kEnvelope, 9);
    EXPECT_EQ(EncodeBody(fault), EnvelopeBody("alarm.getFaultState", R"({ "type" : [ null ] })"));

    DefenceStateQuery all{};
    all.dwSize = sizeof all;
    // A count of -1 asks for every channel, sent as the single channel -1.
    all.nCount = -1;
    CReqAlarmGetDefenceState defence;
    defence.SetParams(kEnvelope, all);
    EXPECT_EQ(EncodeBody(defence), EnvelopeBody("alarm.getDefenceState", R"({ "channel" : [ -1 ] })"));
    DefenceStateQuery many{};
    many.dwSize = sizeof many;
    // 300 channels are asked for, but the list stops at 256.
    many.nCount = 300;
    defence.SetParams(kEnvelope, many);
    const std::string manyBody = EncodeBody(defence);
    // 256 list elements need 255 separating commas. The other four commas come from the rest of
    // the body.
    EXPECT_EQ(std::count(manyBody.begin(), manyBody.end(), ','), 255 + 4) << "the first 256 channels";
}

TEST_F(AlarmRequestsTest, EventLogEntriesAndBuffers) {
    // Index is the largest unsigned 32-bit value, and UTC is 60 seconds.
    const std::string breakIn = R"({"result":true,"params":{"eventInfo":{"Code":"BreakIn","Index":4294967295,
        "Data":{"Name":"Door","UTC":60,"EventID":5}}}})";
    // One 164-byte buffer serves both runs, so the entry read after the loop comes from the run
    // that passes the full size.
    std::vector<uint8_t> buffer(164, 0);
    for (const int32_t size : {163, 164}) {
        SCOPED_TRACE(size);
        CReqGetAlarmEventLog request;
        // The query's second value is sent as eventID 5. The envelope's object 0 is kept in this
        // body, unlike the arming bodies.
        request.SetParams({100, 7, 0}, QB_EventLogQuery{8, 5});
        request.SetResultBuffer(QB_EventLogOutput{sizeof(QB_EventLogOutput), 0, buffer.data(), size, 0});
        EXPECT_EQ(EncodeBody(request),
                  R"({ "id" : 7, "method" : "LogFunc.getEventLog", "object" : 0, "params" : { "eventID" : 5 }, "session" : 100 })" "\n");
        // A buffer one byte short of 164 makes the answer invalid and reports a returned length of
        // 0. The full size is filled and reported in full.
        EXPECT_EQ(ParseAnswer(request, breakIn), size == 164 ? 0 : kReqInvalidAnswer);
        // The event type is set in both runs, even when the buffer is too small.
        EXPECT_EQ(request.GetResult().nEventType, 12664u);
        EXPECT_EQ(request.GetResult().nReturnedLength, size == 164 ? 164 : 0);
    }
    QB_BreakInLogEntry entry;
    // The filled bytes are read back as a break-in entry.
    std::memcpy(&entry, buffer.data(), sizeof entry);
    EXPECT_EQ(entry.nIndex, 4294967295u);
    EXPECT_STREQ(entry.szName, "Door");
    // UTC 60 decodes to minute 1.
    EXPECT_EQ(entry.stuTime.nMinute, 1);

    struct Case {
        const char* info;
        int32_t result;
    };
    // A door-not-closed code needs a Data object. A different code, or an eventInfo that is not an
    // object, is invalid for this buffer.
    const Case cases[] = {
        {R"({"Code":"DoorNotClosed","Action":"Start","Data":{}})", 0},
        {R"({"Code":"DoorNotClosed","Action":"Stop","Data":{}})", 0},
        {R"({"Code":"DoorNotClosed"})", kReqInvalidAnswer},
        {R"({"Code":"VideoMotion","Data":{}})", kReqInvalidAnswer},
        {R"("text")", kReqInvalidAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        QB_DoorNotClosedLogEntry door{};
        CReqGetAlarmEventLog request;
        // The output buffer is exactly one door-not-closed entry.
        request.SetResultBuffer(QB_EventLogOutput{sizeof(QB_EventLogOutput), 0, &door, sizeof door, 0});
        EXPECT_EQ(ParseAnswer(request, std::string(R"({"result":true,"params":{"eventInfo":)") + c.info + "}}"), c.result);
        if (c.result == 0) {
            // Action "Start" leaves bNotStarted at 0, and "Stop" sets it to 1.
            EXPECT_EQ(door.bNotStarted, std::string(c.info).find("Start") != std::string::npos ? 0 : 1);
        }
    }
}

TEST_F(AlarmRequestsTest, ConfirmEventBodies) {
    // A null name is sent as JSON null. Code and index go out as given.
    const ConfirmEventParam plain{sizeof(ConfirmEventParam), 3, nullptr, "AlarmLocal"};
    CReqEventManagerConfirmEvent confirm;
    confirm.SetParams(kEnvelope, plain);
    EXPECT_EQ(EncodeBody(confirm),
              EnvelopeBody("eventManager.confirmEvent", R"({ "code" : "AlarmLocal", "index" : 3, "name" : null })"));

    const ConfirmEventParam withPassword{sizeof(ConfirmEventParam), 3, "pw", "AlarmLocal"};
    CReqEventManagerConfirmEvent basic;
    // With a password the method becomes confirmEventByPassword and a "password" member is added,
    // here in the Basic form.
    basic.SetParamsWithPassword(kEnvelope, withPassword, Context("Basic"), "u");
    EXPECT_EQ(EncodeBody(basic), EnvelopeBody("eventManager.confirmEventByPassword",
                                              R"({ "code" : "AlarmLocal", "index" : 3, "name" : null, "password" : "dTpwdw==" })"));
    CReqEventManagerConfirmEvent empty;
    empty.SetParamsWithPassword(kEnvelope, withPassword, Context(""), "u");
    // An empty authority word falls back to the double MD5 form.
    EXPECT_NE(EncodeBody(empty).find(Md5(Md5("u:R:pw"))), std::string::npos);
    // Here the authority word is compared with its letter case.
    CReqEventManagerConfirmEvent lower;
    lower.SetParamsWithPassword(kEnvelope, withPassword, Context("basic"), "u");
    EXPECT_EQ(EncodeBody(lower), "<none>");
    CReqEventManagerConfirmEvent unknownWithoutPassword;
    // The plain parameters carry no password, so an unknown authority word does not stop the body.
    unknownWithoutPassword.SetParamsWithPassword(kEnvelope, plain, Context("Kerberos"), "u");
    EXPECT_NE(EncodeBody(unknownWithoutPassword), "<none>");
}

// Answers with missing members and members of the wrong type are read leniently by every
// decoder: a code comes back, nothing throws, nothing is written out of bounds.
TEST_F(AlarmRequestsTest, MalformedAnswersDecodeLeniently) {
    // The answers range from empty objects and wrong-typed members to text that is not JSON and an
    // empty string.
    const char* answers[] = {
        R"({})", R"({"result":"yes"})", R"({"result":true,"params":[]})", R"({"result":true,"params":"x"})",
        R"({"result":true,"params":{"caps":[],"states":5,"modes":"x","detail":[1],"State":{},"state":{},
            "faultState":[true],"in":{},"out":7,"defenceAreas":{},"count":"many","active":[],"eventInfo":[],
            "ports":null}})",
        R"({"result":true,"params":{"caps":{"DefenceAreaTypes":{"a":1},"SupportSenseMethod":[1,[2,{}]],
            "ProtocolList":"TN_AlarmBox","MaxDelay":"9"},"states":{"In":{},"ExIn":[{},[]]},
            "modes":{"Local":[1,null,{}]},"detail":{"AlarmSource":{},"AlarmLink":"x"},
            "faultState":{"BellFault":{},"KbFault":[null,"x",{}]},"eventInfo":{"Code":5,"Data":[]}}})",
        "not json", "",
    };
    // Output arrays are shared across all answers and requests, so every decoder writes into the
    // same few slots.
    int32_t states[4] = {};
    uint32_t indexes[4] = {};
    int32_t modes[2] = {};
    const int32_t channels[2] = {1, 2};
    ActivatedDefenceAreaEntry areas[2] = {};
    ExAlarmChannelEntry entries[2] = {};
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        // Requests are rebuilt for each answer, so state left by one answer cannot carry into the
        // next.
        std::vector<std::unique_ptr<CReqBase>> requests;
        requests.push_back(std::make_unique<CReqAlarmSetArmModeEx>());
        requests.push_back(std::make_unique<CReqAlarmSubregionSetArmMode>());
        requests.push_back(std::make_unique<CReqAlarmGetAlarmCaps>());
        requests.push_back(std::make_unique<CReqAlarmGetExAlarmCaps>());
        requests.push_back(std::make_unique<CReqAlarmGetExAlarmBoxCaps>());
        requests.push_back(std::make_unique<CReqAlarmGetSubSystem>());
        requests.push_back(std::make_unique<CReqAlarmGetFaultState>());
        requests.push_back(std::make_unique<CReqAlarmGetDefenceState>());
        requests.push_back(std::make_unique<CReqAlarmSubSystemGetActiveStatus>());
        requests.push_back(std::make_unique<CReqCommPortGetDeviceCount>());
        requests.push_back(std::make_unique<CReqCommPortGetNumberOfPorts>());
        auto channelsState = std::make_unique<CReqAlarmGetChannelsState>();
        // Every state group points at the same four-slot array, and both indexed groups share one
        // index array.
        channelsState->SetParams(kEnvelope, AlarmChannelsState{sizeof(AlarmChannelsState), 0, 4, 0, states, 4, 0, states, 4, 0, states,
                                                               4, 0, states, indexes, 4, 0, states, indexes});
        requests.push_back(std::move(channelsState));
        auto bypass = std::make_unique<CReqAlarmGetBypassMode>();
        // Local and extended channels share one list, and both mode outputs share one array.
        bypass->SetParams(kEnvelope, AlarmBypassModeQuery{sizeof(AlarmBypassModeQuery), 2, channels, 2, channels, modes, modes});
        requests.push_back(std::move(bypass));
        auto activated = std::make_unique<CReqAlarmGetActivateDefenceArea>();
        activated->SetParams(kEnvelope, ActivatedDefenceAreaQuery{sizeof(ActivatedDefenceAreaQuery), 2, 0, areas, 2, 0, areas});
        requests.push_back(std::move(activated));
        auto ex = std::make_unique<CReqAlarmGetExAlarmChannels>();
        ex->SetParams(kEnvelope, ExAlarmChannelsQuery{sizeof(ExAlarmChannelsQuery), 2, 0, entries, 2, 0, entries});
        requests.push_back(std::move(ex));
        auto log = std::make_unique<CReqGetAlarmEventLog>();
        log->SetResultBuffer(QB_EventLogOutput{sizeof(QB_EventLogOutput), 0, nullptr, 4096, 0});
        requests.push_back(std::move(log));
        for (auto& request : requests) {
            // The method name labels any failure, so a failing decoder can be told apart from the
            // others.
            SCOPED_TRACE(request->MethodName());
            EXPECT_NO_THROW(ParseAnswer(*request, answer));
        }
    }
}

}  // namespace
