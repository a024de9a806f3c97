// The alarm host operations end to end through the exports against the emulated alarm host:
// arming and bypass proven by the password digest of each login form, bells, outputs,
// sub-systems, the state queries, capabilities, the stored event log and the peripherals on the
// serial buses and analog inputs, which the alarm module offers to no export.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "AlarmRecords.h"
#include "core/Manager.h"
#include "device/DeviceFunMdl.h"
#include "modules/alarm/AlarmFunMdl.h"
#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/DeviceEmulator.h"

namespace {

using testsupport::DeviceEmulator;

// Returns the one emulator that the whole suite shares. The function-local static is built on the
// first call. Its profile comes from under QB_SOURCE_DIR, or from under the working directory when
// that variable is unset. For example, QB_SOURCE_DIR=/src gives
// /src/tests/peers/devsim/profiles/alarmhost.json.
DeviceEmulator& AlarmHost() {
    static DeviceEmulator emulator([] {
        DeviceEmulator::Options options;
        const char* source = std::getenv("QB_SOURCE_DIR");
        options.profile = std::string(source ? source : ".") + "/tests/peers/devsim/profiles/alarmhost.json";
        return options;
    }());
    return emulator;
}

// Record that the test passes to QB_ControlDevice in place of QB_ControlTypeParam: a size, the
// control type and a pointer to that type's input record. The cast in Control reads it with
// QB_ControlTypeParam's layout, so the field order here has to match that layout.
struct ControlParam {
    uint32_t dwSize;
    int32_t type;
    void* param;
};

class AlarmHostTest : public ::testing::Test {
protected:
    // The library is started once for the whole suite with argument 2 and must report 1. Every
    // test then logs in and out against that one started library.
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }
    // Resets the shared emulator before each test. Sent reads everything the emulator has recorded
    // for device 0, so the exact message counts that the tests compare depend on starting from a
    // reset host.
    void SetUp() override { AlarmHost().Reset(); }
    // Tests that log out by themselves set login back to null, so this does not log out a second
    // time.
    void TearDown() override {
        if (login) QB_Logout(login);
    }

    // Tells device 0 of the emulator which authority form to demand, then logs in as admin on its
    // port. A null handle fails the test and reports the login error code.
    void Login(const char* authority = "Default") {
        Json::Value args;
        args["device"] = 0;
        args["profile"]["authority"] = authority;
        AlarmHost().Call("configure", args);
        int32_t error = 0;
        login = testsupport::LoginAsAdmin(AlarmHost().Port(), true, "127.0.0.1", &error);
        ASSERT_NE(login, nullptr) << "login error " << error;
    }

    // Builds the size, type and param record on the stack and passes the optional output pointer
    // through unchanged.
    QB_BOOL Control(int32_t type, void* param, void* output = nullptr) {
        ControlParam input{sizeof(ControlParam), type, param};
        return QB_ControlDevice(login, reinterpret_cast<const QB_ControlTypeParam*>(&input), output, 0);
    }

    // The result's returned length is seeded with -5, so a successful query that never writes it
    // fails the check; each successful state query must set it to 0.
    QB_BOOL State(int32_t type, void* buffer, int32_t size, void* param = nullptr) {
        QB_QueryStateParam in{sizeof in, type, param};
        QB_QueryStateResult out{sizeof out, buffer, size, -5};
        const QB_BOOL ok = QB_QueryState(login, &in, &out, 0);
        if (ok) {
            EXPECT_EQ(out.nReturnedLength, 0);
        }
        return ok;
    }

    // Picks the json body of each message recorded for device 0 whose method equals the name, in
    // recorded order. An unknown method gives an empty array, so size() counts how often a method
    // was sent.
    static Json::Value Sent(const char* method) {
        Json::Value args;
        args["device"] = 0;
        Json::Value picked(Json::arrayValue);
        const Json::Value record = AlarmHost().Call("record", args);
        for (const Json::Value& m : record["messages"])
            if (m["method"].asString() == method) picked.append(m["json"]);
        return picked;
    }

    // The instances made by the device for the call were all ended again.
    static void ExpectInstancesEnded(const char* service) {
        // Counts the instances asked of the service's factory and the destroy calls over the whole
        // record since the reset. A mismatch anywhere in the test fails it, with the service named
        // in the message.
        EXPECT_EQ(Sent((std::string(service) + ".factory.instance").c_str()).size(),
                  Sent((std::string(service) + ".destroy").c_str()).size())
            << service;
    }

    // Handle of the open login, or null when none is open; TearDown logs out only a non-null
    // handle.
    QB_HANDLE login = nullptr;
};

// Runs the same arm, disarm and wrong-password sequence once for each of the three authority
// forms, logging in afresh each round.
TEST_F(AlarmHostTest, ArmingAndDisarmingAreProvenByTheDigestOfEachLoginForm) {
    for (const char* authority : {"Default", "OldDigest", "Basic"}) {
        SCOPED_TRACE(authority);
        // Without a reset each round, the second and third rounds would also count the earlier
        // rounds' setArmMode messages, and the check for exactly one message would fail.
        AlarmHost().Reset();
        Login(authority);
        // A mode of 1 reaches the device as "Arming"; the disarm record below uses 0 with the same
        // password.
        QB_AlarmArmModeInput arm{sizeof arm, "admin123", 1};
        ASSERT_TRUE(Control(QB_CTRL_SET_ARM_MODE, &arm)) << std::hex << QB_GetLastError();
        const Json::Value set = Sent("alarm.setArmMode");
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0]["params"]["mode"].asString(), "Arming");
        // The password itself never travels.
        EXPECT_EQ(set[0].toStyledString().find("admin123"), std::string::npos);

        QB_AlarmArmModeInput disarm{sizeof disarm, "admin123", 0};
        EXPECT_TRUE(Control(QB_CTRL_SET_ARM_MODE, &disarm));
        QB_AlarmArmModeInput wrong{sizeof wrong, "guess", 1};
        EXPECT_FALSE(Control(QB_CTRL_SET_ARM_MODE, &wrong));
        // A wrong password travels to the device and is refused there, so the last error is -1
        // rather than a parameter error.
        EXPECT_EQ(QB_GetLastError(), -1) << "a refused arming is the device's false result";
        ExpectInstancesEnded("alarm");
        // The handle is cleared so that TearDown does not log out again after the last round.
        QB_Logout(login);
        login = nullptr;
    }
}

// Both refusals must be decided locally: no setArmMode is sent, and no factory instance is made
// beyond those made at login.
TEST_F(AlarmHostTest, ArmingRecordChecksComeBeforeAnyTraffic) {
    Login();
    // Instances made while logging in are counted first, so only instances made by the two refused
    // calls would change the total.
    const size_t instancesAtLogin = Sent("alarm.factory.instance").size();
    // A null input record is reported as an invalid handle, and a record with a null password as
    // an invalid parameter.
    EXPECT_FALSE(Control(QB_CTRL_SET_ARM_MODE, nullptr));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    QB_AlarmArmModeInput noPassword{sizeof noPassword, nullptr, 1};
    EXPECT_FALSE(Control(QB_CTRL_SET_ARM_MODE, &noPassword));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(Sent("alarm.setArmMode").size(), 0u);
    EXPECT_EQ(Sent("alarm.factory.instance").size(), instancesAtLogin);
}

// The host is told to answer setArmMode with a detail naming alarm source 3. The extended call
// still reports failure, but it copies that detail into the caller's output block.
TEST_F(AlarmHostTest, ExtendedArmingRefusedWritesTheDetailBlock) {
    Login();
    Json::Value args;
    args["device"] = 0;
    args["method"] = "alarm.setArmMode";
    args["result"] = true;
    args["params"]["detail"]["AlarmSource"].append(3);
    AlarmHost().Call("set_answer", args);
    QB_AlarmArmModeExInput input{sizeof input, 1, "admin123", 2, 0};
    QB_AlarmArmModeExOutput output{};
    output.dwSize = sizeof output;
    // The nested detail block gets its own size as well as the outer record, and both are set
    // before the call.
    output.stuDetail.dwSize = sizeof output.stuDetail;
    EXPECT_FALSE(Control(QB_CTRL_SET_ARM_MODE_EX, &input, &output));
    EXPECT_EQ(output.stuDetail.nSourceCount, 1);
    EXPECT_EQ(output.stuDetail.nSources[0], 3);
    EXPECT_EQ(Sent("alarm.setArmMode")[0]["params"]["profile"].asString(), "AtHome");
    ExpectInstancesEnded("alarm");
}

// Zones 2 and 5 are bypassed, then zones 2, 3 and 5 are queried. Zones 2 and 5 read back as mode
// 1, and the untouched zone 3 reads back as 2.
TEST_F(AlarmHostTest, BypassTwoZonesAndReadTheirModesBack) {
    Login();
    const int32_t zones[] = {2, 5};
    QB_AlarmBypassModeInput bypass{sizeof bypass, "admin123", 1, 2, zones, 0, nullptr};
    ASSERT_TRUE(Control(QB_CTRL_SET_BYPASS_MODE, &bypass)) << std::hex << QB_GetLastError();

    const int32_t asked[] = {2, 3, 5};
    // Modes start at -1, so any entry that the query fails to fill fails its check.
    int32_t modes[3] = {-1, -1, -1};
    QB_AlarmBypassModeQuery query{sizeof query, 3, asked, 0, nullptr, modes, nullptr};
    ASSERT_TRUE(State(QB_STATE_BYPASS_MODE, &query, sizeof query));
    EXPECT_EQ(modes[0], 1);
    EXPECT_EQ(modes[1], 2) << "an untouched zone is normal";
    EXPECT_EQ(modes[2], 1);

    QB_AlarmBypassModeInput wrong{sizeof wrong, "nope", 1, 2, zones, 0, nullptr};
    EXPECT_FALSE(Control(QB_CTRL_SET_BYPASS_MODE, &wrong));
    // A zone count of 2 with a null zone list is refused, and the error is the invalid-handle one.
    QB_AlarmBypassModeInput noList{sizeof noList, "admin123", 1, 2, nullptr, 0, nullptr};
    EXPECT_FALSE(Control(QB_CTRL_SET_BYPASS_MODE, &noList));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    ExpectInstancesEnded("alarm");
}

TEST_F(AlarmHostTest, BellsOutputsAndSilentAlarmSwitchTheHost) {
    Login();
    QB_AlarmBellParam bell{sizeof bell, 1};
    ASSERT_TRUE(Control(QB_CTRL_START_ALARM_BELL, &bell));
    QB_AlarmOutParam out{sizeof out, 2, 1};
    ASSERT_TRUE(Control(QB_CTRL_SET_ALARM_OUT, &out));
    ASSERT_TRUE(Control(QB_CTRL_SET_SILENT_ALARM, nullptr));

    int32_t outStates[4] = {};
    int32_t bellStates[2] = {};
    QB_AlarmChannelsState state{};
    state.dwSize = sizeof state;
    // Type 2 asks for the outputs. The capacity of 4 matches outStates, the host reports 4
    // outputs, and output 2, switched with action 1 above, reads 1.
    state.nType = 2;
    state.nOutCapacity = 4;
    state.pOutStates = outStates;
    ASSERT_TRUE(State(QB_STATE_ALARM_CHANNELS, &state, sizeof state));
    EXPECT_EQ(state.nOutCount, 4);
    EXPECT_EQ(outStates[2], 1);
    // Type 3 asks for the bells. The same record is reused, so its output fields stay set while
    // the bell buffer of 2 is added.
    state.nType = 3;
    state.nBellCapacity = 2;
    state.pBellStates = bellStates;
    ASSERT_TRUE(State(QB_STATE_ALARM_CHANNELS, &state, sizeof state));
    EXPECT_EQ(bellStates[1], 1);

    ASSERT_TRUE(Control(QB_CTRL_STOP_ALARM_BELL, &bell));
    out.nAction = 0;
    ASSERT_TRUE(Control(QB_CTRL_SET_ALARM_OUT, &out));
    // The record is still of type 3 here, so this reads bell 1 back as 0. It is then switched back
    // to type 2 to read output 2 as 0.
    ASSERT_TRUE(State(QB_STATE_ALARM_CHANNELS, &state, sizeof state));
    EXPECT_EQ(bellStates[1], 0);
    state.nType = 2;
    ASSERT_TRUE(State(QB_STATE_ALARM_CHANNELS, &state, sizeof state));
    EXPECT_EQ(outStates[2], 0);

    // A bell type without a buffer is refused before anything is sent.
    QB_AlarmChannelsState empty{};
    empty.dwSize = sizeof empty;
    empty.nType = 3;
    // The count is taken before the refused query, so an equal count afterwards shows that nothing
    // was sent.
    const size_t before = Sent("alarm.getChannelsState").size();
    EXPECT_FALSE(State(QB_STATE_ALARM_CHANNELS, &empty, sizeof empty));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(Sent("alarm.getChannelsState").size(), before);
    // A failed bell command still ends its instance.
    QB_AlarmBellParam badBell{sizeof badBell, -3};
    EXPECT_FALSE(Control(QB_CTRL_START_ALARM_BELL, &badBell));
    ExpectInstancesEnded("alarm");
}

// The sub-system is activated, then read back on its own and in the list of two. Both calls go
// through the alarmSubSystem service, whose instances are checked rather than the alarm ones.
TEST_F(AlarmHostTest, SubSystemActivatedAndReadBack) {
    Login();
    QB_AlarmSubSystemActive set{sizeof set, 0, 1};
    ASSERT_TRUE(Control(QB_CTRL_SET_SUBSYSTEM_ACTIVE, &set)) << std::hex << QB_GetLastError();
    QB_AlarmSubSystemActive status{sizeof status, 0, 0};
    ASSERT_TRUE(State(QB_STATE_SUBSYSTEM_ACTIVE, &status, sizeof status));
    EXPECT_EQ(status.bActive, 1);
    EXPECT_EQ(status.nChannel, 0);
    QB_AlarmSubSystemList list{};
    list.dwSize = sizeof list;
    ASSERT_TRUE(State(QB_STATE_SUBSYSTEMS, &list, sizeof list));
    EXPECT_EQ(list.nCount, 2);
    EXPECT_EQ(list.nStates[0], 1);
    ExpectInstancesEnded("alarmSubSystem");
}

TEST_F(AlarmHostTest, EachStateQuery) {
    Login();
    // The query offers room for 2 input entries. Entry 0 comes back with the name "NULL", and
    // entry 1 as "Hall" on alarm box 1.
    QB_ExAlarmChannelEntry entries[2] = {};
    QB_ExAlarmChannelsQuery ex{sizeof ex, 2, 0, entries, 0, 0, nullptr};
    ASSERT_TRUE(State(QB_STATE_EX_ALARM_CHANNELS, &ex, sizeof ex));
    EXPECT_EQ(ex.nInCount, 2);
    EXPECT_STREQ(entries[0].szName, "NULL");
    EXPECT_EQ(entries[1].nAlarmBox, 1);
    EXPECT_STREQ(entries[1].szName, "Hall");

    // The keyboard count goes through the commPort service, so that service's instances are
    // checked right after it.
    QB_CommPortDeviceCount keyboards{sizeof keyboards, 0};
    ASSERT_TRUE(State(QB_STATE_ALARM_KEYBOARDS, &keyboards, sizeof keyboards));
    EXPECT_EQ(keyboards.nCount, 2);
    ExpectInstancesEnded("commPort");

    QB_ActivatedDefenceAreaEntry areas[1] = {};
    QB_ActivatedDefenceAreaQuery activated{sizeof activated, 1, 0, areas, 0, 0, nullptr};
    ASSERT_TRUE(State(QB_STATE_ACTIVATED_AREAS, &activated, sizeof activated));
    EXPECT_EQ(activated.nCount, 1);
    EXPECT_EQ(areas[0].nChannel, 3);
    EXPECT_EQ(areas[0].stuActivationTime.nDay, 2);

    QB_FaultStateQuery faultQuery{sizeof faultQuery, 0};
    // The fault record is heap-allocated and given its size. faultQuery travels as the query
    // parameter, separate from the output buffer.
    auto faults = std::make_unique<QB_FaultStateInfo>();
    faults->dwSize = sizeof(QB_FaultStateInfo);
    ASSERT_TRUE(State(QB_STATE_FAULTS, faults.get(), sizeof(QB_FaultStateInfo), &faultQuery));
    EXPECT_EQ(faults->nConnectFault, 2);
    EXPECT_EQ(faults->nBellFaultCount, 2);
    EXPECT_EQ(faults->nBellFaults[0], 1);
    EXPECT_EQ(faults->nSensorShortOuts[0], 0);
    EXPECT_EQ(faults->nSensorShortOuts[1], 1);

    QB_DefenceStateQuery defenceQuery{};
    defenceQuery.dwSize = sizeof defenceQuery;
    // The defence query asks with a count of -1. The host answers with 4 states: the first is 3
    // and the last is 4.
    defenceQuery.nCount = -1;
    QB_DefenceStateInfo defence{};
    defence.dwSize = sizeof defence;
    ASSERT_TRUE(State(QB_STATE_DEFENCE, &defence, sizeof defence, &defenceQuery));
    EXPECT_EQ(defence.nCount, 4);
    EXPECT_EQ(defence.nStates[0], 3);
    EXPECT_EQ(defence.nStates[3], 4);
    // Without a query parameter, the defence query is refused as an invalid handle.
    EXPECT_FALSE(State(QB_STATE_DEFENCE, &defence, sizeof defence, nullptr));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    ExpectInstancesEnded("alarm");
}

TEST_F(AlarmHostTest, CapabilityQueries) {
    Login();
    auto caps = std::make_unique<QB_AlarmCaps>();
    caps->dwSize = sizeof(QB_AlarmCaps);
    QB_SystemInfoCaps info{sizeof info, QB_SYSINFO_ALARM_CAPS, 0, 0, 0, caps.get(), sizeof(QB_AlarmCaps), 0};
    ASSERT_TRUE(QB_QuerySystemInfo(login, &info)) << std::hex << QB_GetLastError();
    // A successful caps query reports the full size of QB_AlarmCaps as the returned length.
    EXPECT_EQ(info.nReturnedLength, static_cast<int32_t>(sizeof(QB_AlarmCaps)));
    EXPECT_EQ(caps->nDefenceAreaTypeCount, 3);
    EXPECT_EQ(caps->nMaxDelay, 300);

    QB_ExAlarmBoxCaps box{sizeof box, 0, 0};
    // The request carries 9; the reported channel comes back as 0, and box 0 answers with 8 alarm
    // inputs.
    QB_SystemInfoCaps boxInfo{sizeof boxInfo, QB_SYSINFO_EX_ALARM_BOX_CAPS, 0, 9, 0, &box, sizeof box, 0};
    ASSERT_TRUE(QB_QuerySystemInfo(login, &boxInfo));
    EXPECT_EQ(boxInfo.nChannel, 0) << "no valid channel asks for box 0";
    EXPECT_EQ(box.nAlarmIn, 8);

    auto ex = std::make_unique<QB_ExAlarmCaps>();
    ex->dwSize = sizeof(QB_ExAlarmCaps);
    // The first sense-method group carries its own size, which is set before the query like the
    // outer record's.
    ex->stuSenseMethods[0].dwSize = sizeof(QB_ExAlarmSenseMethods);
    QB_SystemInfoCaps exInfo{sizeof exInfo, QB_SYSINFO_EX_ALARM_CAPS, 0, 0, 0, ex.get(), sizeof(QB_ExAlarmCaps), 0};
    ASSERT_TRUE(QB_QuerySystemInfo(login, &exInfo));
    EXPECT_EQ(ex->nAlarmIn, 64);
    EXPECT_EQ(ex->nSenseMethodGroupCount, 2);
    EXPECT_EQ(ex->stuSenseMethods[0].nMethods[1], 8);
    EXPECT_EQ(ex->nProtocolCount, 2);
    EXPECT_EQ(ex->nProtocolFlags[0], 1);
    // A failed query (box 5 does not exist) still ends its instance.
    QB_SystemInfoCaps badBox{sizeof badBox, QB_SYSINFO_EX_ALARM_BOX_CAPS, 1, 5, 0, &box, sizeof box, 0};
    EXPECT_FALSE(QB_QuerySystemInfo(login, &badBox));
    ExpectInstancesEnded("alarm");
}

// These capabilities are reached through the alarm module directly, with the device object
// acquired from the registry for the login handle. Each call returns 0 on success or an error
// code.
TEST_F(AlarmHostTest, SerialPortsDevCommAndAnalogAlarmCapabilities) {
    Login();
    const DeviceRef device = GetManager().DeviceModule()->Registry()->Acquire(login);
    ASSERT_TRUE(device);
    CAlarmFunMdl* alarm = GetManager().AlarmModule();

    int32_t ports = -1;
    ASSERT_EQ(alarm->GetCommPortNumberOfPorts(device.get(), &ports, 0, 0), 0);
    EXPECT_EQ(ports, 2);
    ExpectInstancesEnded("commPort");

    // Channel 0 reads back as the internal master on RS485; channel 1 checks the long strings in
    // the fixed text fields.
    DevCommCaps master{};
    ASSERT_EQ(alarm->GetDevCommCaps(device.get(), &master, 0, 0, 0), 0);
    EXPECT_STREQ(master.szMode, "Master");
    EXPECT_EQ(master.bInternal, 1);
    EXPECT_STREQ(master.szBus, "RS485");
    DevCommCaps slave{};
    ASSERT_EQ(alarm->GetDevCommCaps(device.get(), &slave, 1, 0, 0), 0);
    EXPECT_STREQ(slave.szMode, "Slave-with-a-name-longer-than-3");
    EXPECT_EQ(slave.bInternal, 0);
    EXPECT_STREQ(slave.szBus, "RS232-long-bus-");
    // No channel goes out unsigned; the host has no such channel, and the record stays as it was.
    DevCommCaps none{};
    none.bInternal = 7;
    // Channel -1 is still sent to the host and fails there. bInternal is preset to 7 and keeps it,
    // so nothing was written into the record.
    EXPECT_NE(alarm->GetDevCommCaps(device.get(), &none, -1, 0, 0), 0);
    EXPECT_EQ(none.bInternal, 7);
    // There are three factory requests, for channels 0, 1 and -1. The third shows -1 as the
    // unsigned 32-bit value 4294967295, and only two destroys follow, one for each instance the
    // host made.
    const Json::Value factories = Sent("devComm.factory.instance");
    ASSERT_EQ(factories.size(), 3u);
    EXPECT_EQ(factories[0]["params"]["channel"], 0);
    EXPECT_EQ(factories[2]["params"]["channel"].asUInt64(), 4294967295u);
    EXPECT_EQ(Sent("devComm.destroy").size(), 2u) << "the two instances made, and no other";
    // A null output record is refused with the error code returned directly.
    EXPECT_EQ(alarm->GetDevCommCaps(device.get(), nullptr, 0, 0, 0), QB_ERROR_INVALID_PARAM);

    AnalogAlarmCaps analog{};
    analog.dwSize = sizeof analog;
    ASSERT_EQ(alarm->GetAnalogAlarmCaps(device.get(), &analog, 0, 0), 0);
    EXPECT_EQ(analog.nLocalAnalogs, 4u);
    EXPECT_EQ(analog.nDefenceAreaTypeCount, 2);
    EXPECT_EQ(analog.nDefenceAreaTypes[0], 3);
    EXPECT_EQ(analog.nDefenceAreaTypes[1], 2);
    EXPECT_EQ(analog.nMaxDelay, 120);
    // Only the capitalized method name AnalogAlarm.getCaps is sent, and the lowercase one never
    // is.
    EXPECT_EQ(Sent("AnalogAlarm.getCaps").size(), 1u);
    EXPECT_EQ(Sent("analogAlarm.getCaps").size(), 0u);
    ExpectInstancesEnded("analogAlarm");
    // A caller's older, shorter record gets only the fields it holds.
    AnalogAlarmCaps shorter{};
    // The size ends where nMaxDelay begins. nDefenceAreaTypes is still filled, while nMaxDelay
    // keeps its -9.
    shorter.dwSize = offsetof(AnalogAlarmCaps, nMaxDelay);
    shorter.nMaxDelay = -9;
    ASSERT_EQ(alarm->GetAnalogAlarmCaps(device.get(), &shorter, 0, 0), 0);
    EXPECT_EQ(shorter.nDefenceAreaTypes[1], 2);
    EXPECT_EQ(shorter.nMaxDelay, -9);

    // An answer without "params" leaves the block zero apart from its size.
    Json::Value bare;
    bare["device"] = 0;
    bare["method"] = "AnalogAlarm.getCaps";
    AlarmHost().Call("set_answer", bare);
    AnalogAlarmCaps empty{};
    empty.dwSize = sizeof empty;
    ASSERT_EQ(alarm->GetAnalogAlarmCaps(device.get(), &empty, 0, 0), 0);
    AnalogAlarmCaps zero{};
    zero.dwSize = sizeof zero;
    // The whole block, padding included, is compared byte for byte with a zeroed block of the same
    // size. Any field set from the bare answer would differ.
    EXPECT_EQ(std::memcmp(&empty, &zero, sizeof zero), 0);
}

TEST_F(AlarmHostTest, EventLogIntoASmallAndAFullBuffer) {
    Login();
    // Asks for event 7. The 100-byte buffer, prefilled with 0xEE, is too small for one log entry.
    QB_EventLogQuery query{sizeof query, 7};
    std::vector<uint8_t> small(100, 0xEE);
    QB_EventLogOutput output{sizeof output, 0, small.data(), static_cast<int32_t>(small.size()), 0};
    // The refusal is an invalid answer, yet it still reports event type 8565 and a returned length
    // of 0.
    EXPECT_FALSE(QB_GetEventLog(login, &query, &output, 0));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_ANSWER);
    EXPECT_EQ(output.nEventType, 8565u);
    EXPECT_EQ(output.nReturnedLength, 0);
    EXPECT_EQ(small[0], 0xEE) << "nothing is copied into a buffer that is too small";

    QB_AlarmLocalLogEntry entry{};
    // A buffer of exactly one entry succeeds and reports that size as the returned length. The
    // entry's dwSize is written by the library, since the zeroed entry starts at 0.
    output = QB_EventLogOutput{sizeof output, 0, &entry, sizeof entry, 0};
    ASSERT_TRUE(QB_GetEventLog(login, &query, &output, 0)) << std::hex << QB_GetLastError();
    EXPECT_EQ(output.nEventType, 8565u);
    EXPECT_EQ(output.nReturnedLength, static_cast<int32_t>(sizeof entry));
    EXPECT_EQ(entry.dwSize, sizeof entry);
    EXPECT_EQ(entry.nIndex, 2u);
    EXPECT_EQ(entry.bNotStarted, 0);
    EXPECT_EQ(entry.stuTime.nYear, 1970);
    EXPECT_EQ(entry.stuTime.nDay, 2);
    EXPECT_EQ(entry.nEventId, 7u);
    EXPECT_EQ(entry.nDefenceAreaType, 2);
    EXPECT_STREQ(entry.szName, "Front door");
    const QB_EventHandlerBlock& handler = entry.stuEventHandler;
    EXPECT_EQ(handler.nActionMask, 251u);
    // Bits 1 and 6 give 2 | 64 = 66.
    EXPECT_EQ(handler.nActionFlags, (1u << 1) | (1u << 6));
    EXPECT_EQ(handler.byRecordChannels[0], 1);
    EXPECT_EQ(handler.byRecordChannels[3], 1);
    EXPECT_EQ(handler.byAlarmOut[1], 1);
    EXPECT_EQ(handler.nAlarmOutLatch, 10);
    EXPECT_EQ(handler.stuPtzLink[2].nType, 1);
    EXPECT_EQ(handler.stuPtzLink[2].nValue, 5);
    EXPECT_EQ(handler.byMailSizeKB, 3);

    // With null parameters, this is a single RPCTest.autoInspection call to the host.
    EXPECT_TRUE(QB_TriggerAutoInspection(login, nullptr, nullptr, 0));
    EXPECT_EQ(Sent("RPCTest.autoInspection").size(), 1u);
}

TEST_F(AlarmHostTest, DefenceAndSubregionArmingGoWithoutAnInstance) {
    // Uses the Basic login form. The host is told to answer setDefenceMode with true, and the
    // returned result is the requested channel, 4.
    Login("Basic");
    QB_DefenceModeInput defence{};
    defence.dwSize = sizeof defence;
    std::strcpy(defence.szPassword, "admin123");
    defence.nChannel = 4;
    defence.nMode = 2;
    uint32_t result = 0;
    Json::Value args;
    args["device"] = 0;
    args["method"] = "alarm.setDefenceMode";
    args["result"] = true;
    AlarmHost().Call("set_answer", args);
    ASSERT_TRUE(QB_SetDefenceArmMode(login, &defence, &result, 0)) << std::hex << QB_GetLastError();
    EXPECT_EQ(result, 4u);
    const Json::Value sent = Sent("alarm.setDefenceMode");
    ASSERT_EQ(sent.size(), 1u);
    // The pwd travels as this fixed text, and the message carries no object member, so no instance
    // was used.
    EXPECT_EQ(sent[0]["params"]["pwd"].asString(), "YWRtaW46YWRtaW4xMjM=");
    EXPECT_EQ(sent[0]["params"]["mode"].asString(), "Disarming");
    EXPECT_FALSE(sent[0].isMember("object"));
    // A null result pointer is refused as an invalid parameter.
    EXPECT_FALSE(QB_SetDefenceArmMode(login, &defence, nullptr, 0));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
}

// Everything the library writes to its log while arming, bypassing and confirming: neither the
// password nor any digest of it may be in there.
TEST_F(AlarmHostTest, NoPasswordOrDigestReachesTheLog) {
    // The folder lives under TMPDIR, or under /tmp when TMPDIR is unset or empty. mkdtemp replaces
    // the six X's in place and creates the folder.
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/qbalarmlog.XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    QB_LogOpenParam log{};
    log.dwSize = sizeof log;
    log.bSetFilePath = 1;
    // snprintf bounds the path to the field's size.
    std::snprintf(log.szLogFilePath, sizeof log.szLogFilePath, "%s/alarm.log", folder.c_str());
    ASSERT_TRUE(QB_LogOpen(&log));
    Login();
    QB_AlarmArmModeInput arm{sizeof arm, "admin123", 1};
    EXPECT_TRUE(Control(QB_CTRL_SET_ARM_MODE, &arm));
    QB_AlarmArmModeInput wrong{sizeof wrong, "wrong-secret", 1};
    EXPECT_FALSE(Control(QB_CTRL_SET_ARM_MODE, &wrong));
    const int32_t zones[] = {1};
    QB_AlarmBypassModeInput bypass{sizeof bypass, "admin123", 1, 1, zones, 0, nullptr};
    EXPECT_TRUE(Control(QB_CTRL_SET_BYPASS_MODE, &bypass));
    // Logout and QB_LogClose both come before the files are read, so the session's writing has
    // ended first.
    QB_Logout(login);
    login = nullptr;
    QB_LogClose();

    std::string text;
    // Reads every file in the folder, not only alarm.log, and then removes the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::stringstream content;
        content << in.rdbuf();
        text += content.str();
    }
    std::filesystem::remove_all(folder);
    // The right and the wrong arming each sent a pwd digest. Both digests join the plain passwords
    // as strings that must not appear in the log; the bypass used "admin123" too.
    const Json::Value sent = Sent("alarm.setArmMode");
    ASSERT_EQ(sent.size(), 2u);
    // An empty log would pass every search below, so the log must not be empty.
    EXPECT_FALSE(text.empty()) << "the log was written";
    for (const std::string& secret : {std::string("admin123"), std::string("wrong-secret"),
                                     sent[0]["params"]["pwd"].asString(), sent[1]["params"]["pwd"].asString()})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

}  // namespace
