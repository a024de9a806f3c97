// Bodies and answers of the wireless peripheral requests, and the decoding of the device's
// wireless notification.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ControlRecords.h"
#include "LowRateWPAN/ReqLowRateWPANAttach.h"
#include "LowRateWPAN/ReqLowRateWPANCodeID.h"
#include "LowRateWPAN/ReqLowRateWPANDevice.h"
#include "LowRateWPAN/ReqLowRateWPANInstance.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using LowRateWPANRequestsTest = ReqTest;

// Builds a device record with both size fields set to their structure sizes. The 64-bit ID has 5
// in its high half and 7 in its low half, and the channel, name and serial are fixed. Only the
// type and sense-method codes vary from case to case.
LowRateWPANDeviceParam Device(int32_t type, int32_t sense) {
    LowRateWPANDeviceParam param{};
    param.dwSize = sizeof param;
    param.stuInfo.dwSize = sizeof param.stuInfo;
    param.stuInfo.nID = (uint64_t{5} << 32) | 7;
    param.stuInfo.nType = type;
    param.stuInfo.nSenseMethod = sense;
    param.stuInfo.nChannel = 3;
    std::strcpy(param.stuInfo.szName, "Hall");
    std::strcpy(param.stuInfo.szSN, "SN1");
    return param;
}

// The add body splits the 64-bit ID into ID 7 (the low 32 bits) and IDH 5 (the high 32 bits). Type
// 2 is sent as the word Defence and sense method 3 as CurtainSensor.
TEST_F(LowRateWPANRequestsTest, AddModifyRemoveBodies) {
    CReqLowRateWPANAdd add;
    add.SetParams(kEnvelope, Device(2, 3));
    EXPECT_EQ(EncodeBody(add), EnvelopeBody("LowRateWPAN.add",
        R"({ "info" : { "Channel" : 3, "ID" : 7, "IDH" : 5, "Name" : "Hall", "SN" : "SN1", "SenseMethod" : "CurtainSensor", "Type" : "Defence" } })"));
    // Codes that have no word, here type 0 and sense method 9, still send their keys, but with
    // empty strings as values.
    CReqLowRateWPANAdd defaults;
    defaults.SetParams(kEnvelope, Device(0, 9));
    const std::string body = EncodeBody(defaults);
    EXPECT_NE(body.find(R"("SenseMethod" : "", "Type" : "")"), std::string::npos) << body;

    // The modify body adds Enable, Mode and User, and leaves out Name even though the record holds
    // "Hall". An enable value of 2 goes out as false, mode 2 as Polling, type 1 as KeyBoard and
    // sense method 1 as DoorMagnetism.
    LowRateWPANDeviceParam changed = Device(1, 1);
    changed.stuInfo.bEnable = 2;
    changed.stuInfo.nMode = 2;
    std::memcpy(changed.stuInfo.szUser, "12345678", 8);  // no terminator: cut to the array
    CReqLowRateWPANModify modify;
    modify.SetParams(kEnvelope, changed);
    EXPECT_EQ(EncodeBody(modify), EnvelopeBody("LowRateWPAN.modify",
        R"({ "info" : { "Enable" : false, "ID" : 7, "IDH" : 5, "Mode" : "Polling", "SN" : "SN1", "SenseMethod" : "DoorMagnetism", "Type" : "KeyBoard", "User" : "12345678" } })"));
    // Type 7 has no word and is sent as an empty string.
    changed.stuInfo.nType = 7;
    modify.SetParams(kEnvelope, changed);
    EXPECT_NE(EncodeBody(modify).find(R"("Type" : "")"), std::string::npos);

    // Remove splits the ID the same way as add and sends only ID, IDH and SN.
    LowRateWPANRemoveParam remove{sizeof(LowRateWPANRemoveParam), 0, (uint64_t{5} << 32) | 7, "SN9"};
    CReqLowRateWPANRemove removeOne;
    removeOne.SetParams(kEnvelope, remove);
    EXPECT_EQ(EncodeBody(removeOne), EnvelopeBody("LowRateWPAN.remove", R"({ "ID" : 7, "IDH" : 5, "SN" : "SN9" })"));
    CReqLowRateWPANRemoveAll all;
    // removeAll sends no params at all. Its answer maps result true to 0 and false to -1.
    all.SetParams(kEnvelope, LowRateWPANRemoveAllParam{4});
    EXPECT_EQ(EncodeBody(all), EnvelopeBody("LowRateWPAN.removeAll", ""));
    EXPECT_EQ(ParseAnswer(all, R"({"result":false})"), -1);
    EXPECT_EQ(ParseAnswer(all, R"({"result":true})"), 0);

    // The factory answer treats result 0 as a refusal (-1). A nonzero result such as 12 is taken
    // as the object id.
    CReqLowRateWPANFactoryInstance instance;
    EXPECT_EQ(ParseAnswer(instance, R"({"result":0})"), -1);
    EXPECT_EQ(ParseAnswer(instance, R"({"result":12})"), 0);
    EXPECT_EQ(instance.ObjectId(), 12u);
}

// The count is read only when result is true. The same totalNum without a result key returns -1.
TEST_F(LowRateWPANRequestsTest, CodeIdCountAndList) {
    CReqLowRateWPANGetCodeIDNum num;
    EXPECT_EQ(ParseAnswer(num, R"({"result":true,"params":{"totalNum":6}})"), 0);
    EXPECT_EQ(num.Total(), 6);
    EXPECT_EQ(ParseAnswer(num, R"({"params":{"totalNum":6}})"), -1);

    // Only startIndex 2 and num 4 reach the body; the query's last two fields are not sent.
    LowRateWPANCodeIDListQuery query{sizeof(LowRateWPANCodeIDListQuery), 2, 4, 0, nullptr};
    CReqLowRateWPANGetCodeIDList list;
    list.SetParams(kEnvelope, query);
    EXPECT_EQ(EncodeBody(list), EnvelopeBody("LowRateWPAN.getCodeIDList", R"({ "num" : 4, "startIndex" : 2 })"));
    // The answer holds ten elements: one full device, one with an ID but no IDH, the string "x",
    // and seven empty objects. Listed() counts all ten, while Records() holds four, the number the
    // query asked for.
    std::string answer = R"({"result":true,"params":{"info":[{"ID":7,"IDH":5,"Type":"keyboard","Mode":"polling",
        "SenseMethod":"GasSensor","Enable":true,"Channel":-2,"User":"u","Name":"n","SN":"s"},{"ID":7},"x")";
    for (int i = 0; i < 7; ++i) answer += ",{}";
    answer += "]}}";
    EXPECT_EQ(ParseAnswer(list, answer), 0);
    EXPECT_EQ(list.Listed(), 10);
    ASSERT_EQ(list.Records().size(), 4u);
    // The first element's lower-case "keyboard" decodes to 1, the same code that is sent as
    // KeyBoard. Its "polling" decodes to 0, whereas the code 2 is sent as Polling. "Channel" -2 is
    // kept negative.
    const LowRateWPANDeviceInfo& first = *list.Records()[0];
    EXPECT_EQ(first.nID, (uint64_t{5} << 32) | 7);
    EXPECT_EQ(first.nType, 1) << "the type word is read without regard to case";
    EXPECT_EQ(first.nMode, 0) << "the mode word is read exactly";
    EXPECT_EQ(first.nSenseMethod, 2);
    EXPECT_EQ(first.bEnable, 1);
    EXPECT_EQ(first.nChannel, -2);
    EXPECT_STREQ(first.szSN, "s");
    EXPECT_EQ(list.Records()[1]->nID, 0u) << "an ID without its high half is not read";
    EXPECT_EQ(list.Records()[2]->dwSize, 144u) << "a malformed element decodes as empty";

    // A null info array still succeeds and leaves no records.
    CReqLowRateWPANGetCodeIDList empty;
    EXPECT_EQ(ParseAnswer(empty, R"({"result":true,"params":{"info":null}})"), 0);
    EXPECT_TRUE(empty.Records().empty());
}

// Attach sends no params. A true result with a SID stores that SID, here 12.
TEST_F(LowRateWPANRequestsTest, AttachAnswerAndNotification) {
    struct Case {
        const char* text;
        int32_t result;
    };
    CReqLowRateWPANAttach attach;
    attach.SetParams(kEnvelope, LowRateWPANAttachParam{sizeof(LowRateWPANAttachParam), nullptr, nullptr});
    EXPECT_EQ(EncodeBody(attach), EnvelopeBody("LowRateWPAN.attach", ""));
    EXPECT_EQ(ParseAnswer(attach, R"({"result":true,"params":{"SID":12}})"), 0);
    EXPECT_EQ(attach.Sid(), 12);
    // A false result, a true result without a SID, a notification under another method name, and
    // an answer that is not an object all return -1.
    const Case refusals[] = {
        {R"({"result":false,"params":{"SID":12}})", -1},
        {R"({"result":true,"params":{}})", -1},  // an answer without a SID is no notification either
        {R"({"method":"client.notifyEventStream","params":{"info":[{"ID":9}]}})", -1},
        {R"([1,2])", -1},
    };
    for (const Case& c : refusals) {
        CReqLowRateWPANAttach other;
        EXPECT_EQ(ParseAnswer(other, c.text), c.result) << c.text;
    }

    // A client.notifyLowRateWPAN notification decodes as follows. The error word AlreadyExist
    // becomes 1 and the type RemoteControl becomes 3. The Name is never read, and the lower-case
    // "mobilesensor" gives sense method 0.
    CReqLowRateWPANAttach notified;
    EXPECT_EQ(ParseAnswer(notified, R"({"method":"client.notifyLowRateWPAN","params":{"error":"AlreadyExist",
        "info":[{"ID":9,"Type":"RemoteControl","SN":"x","Name":"never read","SenseMethod":"mobilesensor"}]}})"), 0);
    EXPECT_EQ(notified.Error(), 1);
    EXPECT_EQ(notified.Info().nID, 9u);
    EXPECT_EQ(notified.Info().nType, 3);
    EXPECT_STREQ(notified.Info().szSN, "x");
    EXPECT_STREQ(notified.Info().szName, "");
    EXPECT_EQ(notified.Info().nSenseMethod, 0);

    // The method name matches here despite its upper-case prefix. The unknown error word "other"
    // gives 2. A non-object info element leaves the ID at 0, and the call still returns 0.
    CReqLowRateWPANAttach odd;
    EXPECT_EQ(ParseAnswer(odd, R"({"method":"CLIENT.notifyLowRateWPAN","params":{"error":"other","info":[7]}})"), 0);
    EXPECT_EQ(odd.Error(), 2);
    EXPECT_EQ(odd.Info().nID, 0u);

    // Detach carries the SID inside params.
    CReqLowRateWPANDetach detach;
    detach.SetParams(kEnvelope, 12);
    EXPECT_EQ(EncodeBody(detach), EnvelopeBody("LowRateWPAN.detach", R"({ "SID" : 12 })"));
}

// The destination's inner size stays 144 in both calls; only the outer size changes. A whole
// device therefore needs an outer size of at least 148: at 148 the type, ID and serial all arrive
// together.
TEST(LowRateWPANCopiers, DeviceRecordsGoOnlyWhole) {
    LowRateWPANDeviceParam source = Device(2, 1);
    LowRateWPANDeviceParam destination{};
    destination.dwSize = 147;
    destination.stuInfo.dwSize = 144;
    ParamConvertLowRateWPANAdd(&source, &destination);
    EXPECT_EQ(destination.stuInfo.nType, 0) << "147 bytes do not reach 144 + 4";
    destination.dwSize = 148;
    ParamConvertLowRateWPANAdd(&source, &destination);
    EXPECT_EQ(destination.stuInfo.nType, 2);
    EXPECT_EQ(destination.stuInfo.nID, source.stuInfo.nID);
    EXPECT_STREQ(destination.stuInfo.szSN, "SN1");
}

}  // namespace
