// Wireless peripherals of the emulated alarm host: coding them in and out through the control
// command, and the attachment whose notifications arrive cut into packets.
#include <cstring>
#include <string>

#include "Quenbry/modules/control/ControlTestSupport.h"

namespace {

using controltest::ControlFixture;
using controltest::Reports;
using testsupport::DeviceEmulator;

// Built once from the "alarmhost" profile and shared by the tests here. SetUp resets it before
// each test.
DeviceEmulator& AlarmHost() {
    static DeviceEmulator emulator([] {
        DeviceEmulator::Options options;
        options.profile = controltest::ProfilePath("alarmhost");
        return options;
    }());
    return emulator;
}

struct Notified {
    void* attachment;
    uint64_t id;
    int32_t type;
    int32_t error;
    std::string sn;
};

// `user` must be the fixture's Reports<Notified>. The serial number is copied into a std::string
// so it outlives the callback.
void OnWireless(QB_HANDLE, QB_HANDLE attachment, const QB_WPANDeviceInfo* info, int32_t error, void* user) {
    static_cast<Reports<Notified>*>(user)->Add({attachment, info->nID, info->nType, error, info->szSN});
}

class WirelessAttachTest : public ControlFixture {
protected:
    DeviceEmulator& Device() override { return AlarmHost(); }
    void SetUp() override { AlarmHost().Reset(); }

    // The callback reports into this fixture's `reports`.
    QB_HANDLE Attach() {
        QB_AttachWPANParam param{sizeof param, &OnWireless, &reports};
        uint32_t out = 4;
        return QB_AttachLowRateWPAN(login, &param, &out, 0);
    }

    // Pushes a notification of the attachment's SID cut at these body offsets.
    void Push(int sid, const std::string& error, const Json::Value& cuts) {
        Json::Value push;
        push["json"]["method"] = "client.notifyLowRateWPAN";
        push["json"]["params"]["SID"] = sid;
        push["json"]["params"]["error"] = error;
        Json::Value info;
        info["ID"] = 9;
        info["IDH"] = 1;
        info["Type"] = "RemoteControl";
        info["SN"] = "W-" + std::string(40, 'x');  // longer than the record: cut to 31
        push["json"]["params"]["info"].append(info);
        push["cuts"] = cuts;
        AlarmHost().Call("push", push);
    }

    Reports<Notified> reports;
};

// Cuts at body offsets 70 and 130 send the notification as three packets. The callback must still
// see it once, with ID 9 and IDH 1 joined as (1 << 32) | 9, "RemoteControl" as type 3,
// "AlreadyExist" as error 1 and the serial number cut to 31 characters.
TEST_F(WirelessAttachTest, ANotificationSplitOverThreePacketsReachesTheCallbackOnce) {
    Login();
    QB_HANDLE attachment = Attach();
    ASSERT_NE(attachment, nullptr) << std::hex << QB_GetLastError();
    // The emulator's first subscription is the one Attach made.
    const int sid = AlarmHost().Call("subscriptions")["subscriptions"][0]["sid"].asInt();
    Json::Value cuts(Json::arrayValue);
    cuts.append(70);
    cuts.append(130);
    Push(sid, "AlreadyExist", cuts);
    ASSERT_TRUE(reports.WaitForCount(1));
    // A second, whole notification proves the first was delivered once and nothing was left over.
    Push(sid, "", Json::Value(Json::arrayValue));
    ASSERT_TRUE(reports.WaitForCount(2));
    const std::vector<Notified> got = reports.Values();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].attachment, attachment);
    EXPECT_EQ(got[0].id, (uint64_t{1} << 32) | 9);
    EXPECT_EQ(got[0].type, 3);
    EXPECT_EQ(got[0].error, 1);
    EXPECT_EQ(got[0].sn.size(), 31u);
    EXPECT_EQ(got[1].error, 0);

    // Detaching sends the attachment's SID. After that the handle is invalid, so a second detach
    // fails.
    ASSERT_TRUE(QB_DetachLowRateWPAN(attachment));
    EXPECT_EQ(Sent("LowRateWPAN.detach", 1)[0]["json"]["params"]["SID"].asInt(), sid);
    ExpectInstancesEnded("LowRateWPAN");
    EXPECT_FALSE(QB_DetachLowRateWPAN(attachment));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

// The fault leaves out packet 1 of the cut notification, so the library drops it. Only the whole
// notification after it arrives, with "Other" reported as error 2.
TEST_F(WirelessAttachTest, APacketOutOfOrderDropsTheNotification) {
    Login();
    QB_HANDLE attachment = Attach();
    ASSERT_NE(attachment, nullptr);
    const int sid = AlarmHost().Call("subscriptions")["subscriptions"][0]["sid"].asInt();
    Json::Value fault;
    fault["kind"] = "missing_index";
    fault["index"] = 1;
    Json::Value cuts(Json::arrayValue);
    cuts.append(70);
    cuts.append(130);
    Json::Value push;
    push["json"]["method"] = "client.notifyLowRateWPAN";
    push["json"]["params"]["SID"] = sid;
    push["json"]["params"]["info"][0]["ID"] = 5;
    push["cuts"] = cuts;
    push["faults"].append(fault);
    AlarmHost().Call("push", push);
    Push(sid, "Other", Json::Value(Json::arrayValue));
    ASSERT_TRUE(reports.WaitForCount(1));
    const std::vector<Notified> got = reports.Values();
    ASSERT_EQ(got.size(), 1u) << "the broken notification never reached the callback";
    EXPECT_EQ(got[0].error, 2);
    EXPECT_TRUE(QB_DetachLowRateWPAN(attachment));
}

// The 64-bit ID carries IDH in its upper 32 bits, so 5 reaches the device. Type 2 is sent as
// "Defence" and mode 2, set by the modify, as "Polling".
TEST_F(WirelessAttachTest, CodedDevicesAreAddedModifiedAndRemoved) {
    Login();
    QB_WPANDeviceParam add{};
    add.dwSize = sizeof add;
    add.stuInfo.dwSize = sizeof add.stuInfo;
    add.stuInfo.nID = (uint64_t{5} << 32) | 7;
    add.stuInfo.nType = 2;
    add.stuInfo.nSenseMethod = 3;
    std::strcpy(add.stuInfo.szSN, "S7");
    ASSERT_TRUE(Control(QB_CTRL_WPAN_ADD, &add)) << std::hex << QB_GetLastError();
    add.stuInfo.nMode = 2;
    add.stuInfo.bEnable = 1;
    ASSERT_TRUE(Control(QB_CTRL_WPAN_MODIFY, &add));
    Json::Value coded = AlarmHost().Call("state")["wpan"];
    ASSERT_EQ(coded.size(), 1u);
    EXPECT_EQ(coded[0]["IDH"].asInt(), 5);
    EXPECT_EQ(coded[0]["Type"].asString(), "Defence");
    EXPECT_EQ(coded[0]["Mode"].asString(), "Polling");
    QB_WPANRemoveParam remove{sizeof remove, 0, add.stuInfo.nID, "S7"};
    ASSERT_TRUE(Control(QB_CTRL_WPAN_REMOVE, &remove));
    // A peripheral already removed is refused the second time.
    EXPECT_FALSE(Control(QB_CTRL_WPAN_REMOVE, &remove)) << "gone already";
    uint32_t all = 4;
    ASSERT_TRUE(Control(QB_CTRL_WPAN_REMOVE_ALL, &all));
    EXPECT_EQ(AlarmHost().Call("state")["wpan"].size(), 0u);
    ExpectInstancesEnded("LowRateWPAN");
}

// Logging out ends the attachment, so its handle is invalid after the logout.
TEST_F(WirelessAttachTest, LogoutEndsTheAttachment) {
    Login();
    QB_HANDLE attachment = Attach();
    ASSERT_NE(attachment, nullptr);
    EXPECT_TRUE(QB_Logout(login));
    login = nullptr;
    EXPECT_FALSE(QB_DetachLowRateWPAN(attachment));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

}  // namespace
