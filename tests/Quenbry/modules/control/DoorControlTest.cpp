// Door, lock, speak and cabin LED operations against the emulated door station, through the
// control command, the state query and the system information.
#include <cstring>

#include "Quenbry/modules/control/ControlTestSupport.h"

namespace {

using controltest::ControlFixture;
using testsupport::DeviceEmulator;

// Built once from the "doorstation" profile and shared by the tests here. SetUp resets it before
// each test.
DeviceEmulator& DoorStation() {
    static DeviceEmulator emulator([] {
        DeviceEmulator::Options options;
        options.profile = controltest::ProfilePath("doorstation");
        return options;
    }());
    return emulator;
}

class DoorControlTest : public ControlFixture {
protected:
    DeviceEmulator& Device() override { return DoorStation(); }
    void SetUp() override { DoorStation().Reset(); }

    // The result record's last field starts at -5. The test for a refused door shows that a failed
    // query leaves `buffer` untouched.
    QB_BOOL State(int32_t type, void* buffer, int32_t size, void* param = nullptr) {
        QB_QueryStateParam in{sizeof in, type, param};
        QB_QueryStateResult out{sizeof out, buffer, size, -5};
        return QB_QueryState(login, &in, &out, 0);
    }

    // Makes the door station one of the old ones: "openDoor" left out of its list, answered
    // all the same, and its type and build date as given.
    void OldDoorStation(const char* buildDate) {
        // Makes the device reply to `method` with `params` as its answer.
        auto answer = [](const char* method, const Json::Value& params) {
            Json::Value args;
            args["method"] = method;
            args["mode"] = "answer";
            args["params"] = params;
            DoorStation().Call("set_answer", args);
        };
        Json::Value methods;
        // The method list holds only the instance and destroy calls, so "openDoor" is absent from
        // it.
        for (const char* m : {"accessControl.factory.instance", "accessControl.destroy"}) methods["method"].append(m);
        answer("accessControl.listMethod", methods);
        Json::Value type;
        type["type"] = "VTO2000A";
        answer("magicBox.getDeviceType", type);
        Json::Value version;
        version["version"]["Version"] = "1.0";
        version["version"]["BuildDate"] = buildDate;
        answer("magicBox.getSoftwareVersion", version);
        // "openDoor" is still answered, with null params, so a refusal can only come from the
        // library's rule.
        answer("accessControl.openDoor", Json::Value());
    }
};

// Each case resets the emulator and logs in afresh, so one case's answers cannot carry into the
// next. The first two build dates open the door; the third is refused with QB_ERROR_NOT_SUPPORTED
// and nothing is sent.
TEST_F(DoorControlTest, OldDoorStationsOpenDoorsInsideTheRuleOnly) {
    struct Case {
        const char* buildDate;
        bool opens;
    };
    for (const Case& c : {Case{"2015-07-20", true}, Case{"2015-08-01", true}, Case{"2015-09-01", false}}) {
        SCOPED_TRACE(c.buildDate);
        DoorStation().Reset();
        OldDoorStation(c.buildDate);
        Login();
        QB_OpenDoorParam open{sizeof open, 1, 0, "u1", 1};
        EXPECT_EQ(Control(QB_CTRL_OPEN_DOOR, &open), c.opens ? 1 : 0);
        if (c.opens) {
            const Json::Value sent = Sent("accessControl.openDoor", 1);
            ASSERT_EQ(sent.size(), 1u);
            // A door opened under the rule goes out with Type "Remote".
            EXPECT_EQ(sent[0]["json"]["params"]["Type"].asString(), "Remote");
        } else {
            EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOT_SUPPORTED);
            EXPECT_EQ(Sent("accessControl.openDoor").size(), 0u);
        }
        ExpectInstancesEnded("accessControl");
        // Logged out and cleared here, since the next case logs in again and TearDown must not log
        // out this handle.
        QB_Logout(login);
        login = nullptr;
    }
}

TEST_F(DoorControlTest, DoorStatusAndWorkModeRoundTrip) {
    Login();
    QB_OpenDoorParam open{sizeof open, 1, 0, "", 3};
    ASSERT_TRUE(Control(QB_CTRL_OPEN_DOOR, &open)) << std::hex << QB_GetLastError();
    // Status starts at -1, so the check shows that the query wrote it.
    QB_DoorStatus status{sizeof status, 1, -1};
    ASSERT_TRUE(State(QB_STATE_DOOR_STATUS, &status, sizeof status)) << std::hex << QB_GetLastError();
    // After the open the status reads 1; after the close it reads 2.
    EXPECT_EQ(status.nStatus, 1);
    EXPECT_EQ(status.nChannel, 1);
    QB_CloseDoorParam close{sizeof close, 1};
    ASSERT_TRUE(Control(QB_CTRL_CLOSE_DOOR, &close));
    ASSERT_TRUE(State(QB_STATE_DOOR_STATUS, &status, sizeof status));
    EXPECT_EQ(status.nStatus, 2);

    QB_SetDoorWorkModeParam mode{sizeof mode, 4};
    ASSERT_TRUE(Control(QB_CTRL_SET_DOOR_WORK_MODE, &mode)) << std::hex << QB_GetLastError();
    QB_DoorWorkMode read{sizeof read, 0, 0};
    ASSERT_TRUE(State(QB_STATE_DOOR_WORK_MODE, &read, sizeof read)) << std::hex << QB_GetLastError();
    EXPECT_EQ(read.nMode, 4);
    // Mode 7 produces no mode in the request, and the device refuses the command.
    QB_SetDoorWorkModeParam unknown{sizeof unknown, 7};
    EXPECT_FALSE(Control(QB_CTRL_SET_DOOR_WORK_MODE, &unknown)) << "no mode is sent, the device refuses";
    ExpectInstancesEnded("accessControl");
}

// The lock version answer is parsed into text and a build time; year 2023 and minute 30 are
// expected from it.
TEST_F(DoorControlTest, LockVersionFingerprintAndRefusedDoorsEndTheirInstances) {
    Login();
    QB_LockVersionQuery query{sizeof query, 0};
    QB_LockVersion version{};
    version.dwSize = sizeof version;
    ASSERT_TRUE(State(QB_STATE_LOCK_VERSION, &version, sizeof version, &query)) << std::hex << QB_GetLastError();
    EXPECT_STREQ(version.szVersion, "2.1.0");
    EXPECT_EQ(version.stuBuildDate.nYear, 2023);
    EXPECT_EQ(version.stuBuildDate.nMinute, 30);

    QB_CaptureFingerprintParam capture{sizeof capture, 0, "R1"};
    ASSERT_TRUE(Control(QB_CTRL_CAPTURE_FINGERPRINT, &capture)) << std::hex << QB_GetLastError();
    // The reader name given in the capture record reaches the device as info.ReaderID.
    EXPECT_EQ(Sent("accessControl.captureFingerprint", 1)[0]["json"]["params"]["info"]["ReaderID"].asString(), "R1");
    // A door the device does not have: the instance is refused or the request fails; either
    // way nothing is left on the device.
    QB_DoorStatus missing{sizeof missing, 1, 0};
    Json::Value refuse;
    refuse["method"] = "accessControl.getDoorStatus";
    refuse["mode"] = "error";
    refuse["code"] = 0x10000004;
    DoorStation().Call("set_answer", refuse);
    // The door status request is answered with an error, so the query fails.
    EXPECT_FALSE(State(QB_STATE_DOOR_STATUS, &missing, sizeof missing));
    EXPECT_EQ(missing.nStatus, 0) << "a failed query leaves the record";
    ExpectInstancesEnded("accessControl");
}

// Every nested record has its own dwSize filled in before the query. The library expects two
// formats, the first with codec 2 at 8000 Hz.
TEST_F(DoorControlTest, SpeakPlaysReportsRefusalsAndUpdatesFiles) {
    Login();
    QB_SpeakCaps caps{};
    caps.dwSize = sizeof caps;
    caps.stuFormats[0].dwSize = sizeof caps.stuFormats[0];
    caps.stuFormats[0].stuProperties[0].dwSize = sizeof caps.stuFormats[0].stuProperties[0];
    QB_SystemInfoCaps info{};
    info.dwSize = sizeof info;
    info.nType = QB_SYSINFO_SPEAK_CAPS;
    info.pBuffer = &caps;
    info.nBufferSize = sizeof caps;
    ASSERT_TRUE(QB_QuerySystemInfo(login, &info)) << std::hex << QB_GetLastError();
    EXPECT_EQ(caps.nCount, 2);
    EXPECT_EQ(caps.stuFormats[0].nCodec, 2);
    EXPECT_EQ(caps.stuFormats[0].stuProperties[0].nSampleRate, 8000);

    QB_ControlDeviceResult result{};
    result.dwSize = sizeof result;
    QB_SpeakPlayParam play{sizeof play, "/mnt/audio/missing.pcm"};
    // The device refuses the play for a file it lacks. The call returns false with last error -1,
    // and the device's reason "NoSuchFile" is copied into the result record.
    EXPECT_FALSE(Control(QB_CTRL_SPEAK_START_PLAY, &play, &result));
    EXPECT_EQ(QB_GetLastError(), -1);
    EXPECT_STREQ(result.szDescription, "NoSuchFile");
    // The same play without a result record is refused as an invalid parameter.
    EXPECT_FALSE(Control(QB_CTRL_SPEAK_START_PLAY, &play, nullptr));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);

    QB_SpeakFileList files{};
    files.dwSize = sizeof files;
    files.nCount = 1;
    files.stuItems[0] = QB_SpeakFileItem{sizeof(QB_SpeakFileItem), "/mnt/audio/missing.pcm", 1, 1};
    // The file is sent with Action "Add". Once it has been added, the play that failed before
    // succeeds.
    ASSERT_TRUE(Control(QB_CTRL_SPEAK_UPDATE_FILES, &files)) << std::hex << QB_GetLastError();
    EXPECT_EQ(Sent("speak.updateFiles", 1)[0]["json"]["params"]["info"][0]["Action"].asString(), "Add");
    ASSERT_TRUE(Control(QB_CTRL_SPEAK_START_PLAY, &play, &result)) << std::hex << QB_GetLastError();
    EXPECT_TRUE(Control(QB_CTRL_SPEAK_STOP_PLAY, nullptr, &result));

    // An item whose dwSize is 0 is not counted, so the one-item list counts as empty and gives
    // QB_ERROR_EMPTY_LIST.
    files.stuItems[0].dwSize = 0;
    EXPECT_FALSE(Control(QB_CTRL_SPEAK_UPDATE_FILES, &files));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_EMPTY_LIST);
    // Only instances that served a command that succeeded stay with the device.
    EXPECT_EQ(Sent("speak.factory.instance").size() - Sent("speak.destroy").size(), 3u);
}

TEST_F(DoorControlTest, CabinLedCommandsAndQueries) {
    Login();
    QB_ControlTypeParam sync{sizeof sync, QB_CTRL_CABIN_LED_SYNC_TIME, nullptr};
    // The sync command's parameter is a bare uint32_t holding 4, set into pParam directly rather
    // than through Control.
    uint32_t syncRecord = 4;
    sync.pParam = &syncRecord;
    ASSERT_TRUE(QB_ControlDevice(login, &sync, nullptr, 0)) << std::hex << QB_GetLastError();
    QB_CabinLedPlayControl play{sizeof play, 9};
    ASSERT_TRUE(Control(QB_CTRL_CABIN_LED_PLAY, &play));
    QB_CabinLedContent content{};
    content.dwSize = sizeof content;
    content.nMsgId = 3;
    std::memset(content.szText, 'A', sizeof content.szText);  // no terminator: cut to 511
    ASSERT_TRUE(Control(QB_CTRL_CABIN_LED_CONTENT, &content));
    const Json::Value state = DoorStation().Call("state")["cabin_led"];
    EXPECT_EQ(state["synced"].asInt(), 1);
    EXPECT_EQ(state["action"].asInt(), 255);
    // The device's state shows the sync, action 255 for play value 9, and the text cut to 511
    // characters.
    EXPECT_EQ(state["content"]["Text"].asString().size(), 511u);

    QB_CabinLedContentQuery which{sizeof which, 0};
    QB_CabinLedContentInfo shown{};
    shown.dwSize = sizeof shown;
    // Reading the content back through QB_ControlCabinLED returns the same message id and the text
    // cut to 511.
    ASSERT_TRUE(QB_ControlCabinLED(login, 4, &which, &shown, 0)) << std::hex << QB_GetLastError();
    EXPECT_EQ(shown.nMsgId, 3);
    EXPECT_EQ(std::strlen(shown.szText), 511u);

    QB_CabinLedScheduleSetting setting{};
    setting.dwSize = sizeof setting;
    setting.nIndex = 2;
    setting.stuEntries[0] = {{1, 8, 0, 0, 12, 0, 0}};
    setting.stuEntries[3] = {{1, 13, 30, 0, 18, 0, 0}};
    // Only entries 0 and 3 are filled in. The read-back below expects entry 3's values at position
    // 1.
    ASSERT_TRUE(QB_ControlCabinLED(login, 5, &setting, nullptr, 0)) << std::hex << QB_GetLastError();
    QB_CabinLedIndexQuery index{sizeof index, 2};
    QB_CabinLedSchedule schedule{};
    schedule.dwSize = sizeof schedule;
    schedule.stuEntries[2].nValues[0] = 77;
    ASSERT_TRUE(QB_ControlCabinLED(login, 6, &index, &schedule, 0)) << std::hex << QB_GetLastError();
    EXPECT_EQ(schedule.stuEntries[1].nValues[1], 13);
    EXPECT_EQ(schedule.stuEntries[1].nValues[2], 30);
    EXPECT_EQ(schedule.stuEntries[2].nValues[0], 77) << "entries past the answer keep what they held";
    QB_CabinLedCharacterEncoding encoding{sizeof encoding, -1};
    // The encoding starts at -1 and is expected to come back as 1.
    ASSERT_TRUE(QB_ControlCabinLED(login, 7, nullptr, &encoding, 0));
    EXPECT_EQ(encoding.nEncoding, 1);
    // Type 3 is not among the cabin LED types, so it is refused with QB_ERROR_UNKNOWN_TYPE.
    EXPECT_FALSE(QB_ControlCabinLED(login, 3, &index, &schedule, 0));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_UNKNOWN_TYPE);
}

// Notify type 2 is refused before anything is sent. On this device the talk control is not
// supported, and removing a wireless peripheral with a null parameter gives
// QB_ERROR_INVALID_HANDLE.
TEST_F(DoorControlTest, NotifyTypeAndTalkCommandsAnswerAsTheirModulesDo) {
    Login();
    QB_DeviceNotifyParam notify{sizeof notify, 1};
    uint32_t out = 4;
    EXPECT_FALSE(QB_SendNotifyToDev(login, 2, &notify, &out, 0));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_UNKNOWN_TYPE);
    EXPECT_EQ(Sent("eventManager.notify").size(), 0u);
    QB_TalkControlParam talk{sizeof talk, 1};
    EXPECT_FALSE(Control(QB_CTRL_REMOTE_TALK_CONTROL, &talk));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOT_SUPPORTED);
    QB_WPANRemoveParam* none = nullptr;
    EXPECT_FALSE(Control(QB_CTRL_WPAN_REMOVE, none));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

}  // namespace
