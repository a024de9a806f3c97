// QB_QuerySystemInfo over every info type and QB_QueryNewSystemInfo's pass-through of a named method,
// against the emulator on real TCP.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Quenbry/modules/config/StateFixture.h"
#include "quenbry/quenbry.h"

namespace {

struct InfoRow {
    int32_t type;
    const char* profile;
    int32_t channel;
    int32_t bufferSize;
    uint32_t recordSize;  // the buffer's first dwSize (record or first item)
    int32_t returned;
    std::function<void(const uint8_t* buffer)> check;
    int32_t needed;       // what a buffer too small reports; 0 where the type reports nothing
    void (*prepare)(uint8_t* buffer) = nullptr;  // nested records' sizes, where the record has them
};

// Reads the buffer's start in place as an R, without copying, so the caller must pass a buffer
// holding at least sizeof(R) bytes.
template <class R>
const R& As(const uint8_t* buffer) {
    return *reinterpret_cast<const R*>(buffer);
}

// Each row is checked by FillsTheRecordAndRefusesATooSmallBuffer. The PTZ list rows rely on
// StorePtzItems having stored items first. With the 72-byte item dwSize that StorePtzItems writes,
// 200 bytes hold two items (144) but not three (216). The display-source row has recordSize 0, so
// it writes no dwSize and reads a bare int32. Its needed of 4 gives a refused size of 3.
const InfoRow kRows[] = {
    // Three presets, room for two.
    {QB_SYSINFO_PTZ_PRESETS, "ipcamera.json", 0, 200, sizeof(QB_PtzNamedItem), 2 * sizeof(QB_PtzNamedItem),
     [](const uint8_t* b) {
         // The buffer is read as an array of items in the order the device returned them, which is
         // preset index order here.
         const auto* items = reinterpret_cast<const QB_PtzNamedItem*>(b);
         EXPECT_EQ(items[0].nIndex, 1);
         EXPECT_STREQ(items[0].szName, "Door");
         EXPECT_EQ(items[1].nIndex, 2);
         EXPECT_STREQ(items[1].szName, "Gate");
     },
     sizeof(QB_PtzNamedItem)},
    {QB_SYSINFO_PTZ_TOURS, "ipcamera.json", 0, 200, sizeof(QB_PtzNamedItem), sizeof(QB_PtzNamedItem),
     [](const uint8_t* b) { EXPECT_STREQ(As<QB_PtzNamedItem>(b).szName, "Round"); }, sizeof(QB_PtzNamedItem)},
    {QB_SYSINFO_PTZ_PATTERNS, "ipcamera.json", 0, 200, sizeof(QB_PtzNamedItem), sizeof(QB_PtzNamedItem),
     [](const uint8_t* b) { EXPECT_STREQ(As<QB_PtzNamedItem>(b).szName, "Sweep"); }, sizeof(QB_PtzNamedItem)},
    {QB_SYSINFO_DISPLAY_SOURCES, "decoder.json", 64, 4, 0, 4,
     [](const uint8_t* b) { EXPECT_EQ(As<int32_t>(b), 16); }, 4},
    {QB_SYSINFO_PTZ_PROTOCOL_CAPS, "ipcamera.json", 0, sizeof(QB_PtzProtocolCaps), sizeof(QB_PtzProtocolCaps),
     sizeof(QB_PtzProtocolCaps),
     [](const uint8_t* b) {
         EXPECT_STREQ(As<QB_PtzProtocolCaps>(b).szName, "EMU-PTZ");
         EXPECT_EQ(As<QB_PtzProtocolCaps>(b).nPresetMax, 255);
     },
     sizeof(QB_PtzProtocolCaps)},
    {QB_SYSINFO_ACCESS_CONTROL_CAPS, "doorstation.json", 0, sizeof(QB_AccessControlCaps),
     sizeof(QB_AccessControlCaps), sizeof(QB_AccessControlCaps),
     [](const uint8_t* b) { EXPECT_EQ(As<QB_AccessControlCaps>(b).nChannels, 2); }, sizeof(QB_AccessControlCaps)},
    {QB_SYSINFO_ALARM_CAPS, "alarmhost.json", 0, sizeof(QB_AlarmCaps), sizeof(QB_AlarmCaps), sizeof(QB_AlarmCaps),
     [](const uint8_t* b) {
         EXPECT_EQ(As<QB_AlarmCaps>(b).nDefenceAreaTypeCount, 3);
         EXPECT_EQ(As<QB_AlarmCaps>(b).nMaxDelay, 300);
     },
     sizeof(QB_AlarmCaps)},
    {QB_SYSINFO_EVENT_MANAGER_CAPS, "doorstation.json", 0, sizeof(QB_EventManagerCaps), sizeof(QB_EventManagerCaps),
     sizeof(QB_EventManagerCaps),
     [](const uint8_t* b) {
         EXPECT_EQ(As<QB_EventManagerCaps>(b).bAlarmOut, 1u);
         EXPECT_EQ(As<QB_EventManagerCaps>(b).bBeep, 0u);
         EXPECT_EQ(As<QB_EventManagerCaps>(b).bAccessControl, 1u);
     },
     sizeof(QB_EventManagerCaps)},
    {QB_SYSINFO_SPEAK_CAPS, "doorstation.json", 0, sizeof(QB_SpeakCaps), sizeof(QB_SpeakCaps), 8392,
     [](const uint8_t* b) { EXPECT_GE(As<QB_SpeakCaps>(b).nCount, 1); }, sizeof(QB_SpeakCaps)},
    {QB_SYSINFO_LOG_CAPS, "recorder.json", 0, sizeof(QB_LogCaps), sizeof(QB_LogCaps), sizeof(QB_LogCaps),
     [](const uint8_t* b) {
         EXPECT_EQ(As<QB_LogCaps>(b).nMaxSize, 1024);
         EXPECT_EQ(As<QB_LogCaps>(b).nMaxPageSize, 100);
     },
     sizeof(QB_LogCaps)},
    {QB_SYSINFO_EX_ALARM_BOX_CAPS, "alarmhost.json", 0, sizeof(QB_ExAlarmBoxCaps), sizeof(QB_ExAlarmBoxCaps),
     sizeof(QB_ExAlarmBoxCaps),
     [](const uint8_t* b) {
         EXPECT_EQ(As<QB_ExAlarmBoxCaps>(b).nAlarmIn, 8);
         EXPECT_EQ(As<QB_ExAlarmBoxCaps>(b).nAlarmOut, 2);
     },
     sizeof(QB_ExAlarmBoxCaps)},
    {QB_SYSINFO_EX_ALARM_CAPS, "alarmhost.json", 0, sizeof(QB_ExAlarmCaps), sizeof(QB_ExAlarmCaps),
     sizeof(QB_ExAlarmCaps),
     [](const uint8_t* b) {
         EXPECT_EQ(As<QB_ExAlarmCaps>(b).nAlarmIn, 64);
         EXPECT_EQ(As<QB_ExAlarmCaps>(b).nProtocolFlags[0], 1);
     },
     sizeof(QB_ExAlarmCaps),
     [](uint8_t* b) {
         // QB_ExAlarmCaps holds nested records in stuSenseMethods, and each one needs its own
         // dwSize before the call. Setting only the outer record's size would leave these zero.
         for (auto& group : reinterpret_cast<QB_ExAlarmCaps*>(b)->stuSenseMethods) group.dwSize = sizeof group;
     }},
};

// Each instance runs once per kRows entry. It uses the logged-in session and the SystemInfo helper
// inherited from StateFixture.
class SystemInfoTest : public StateFixture, public ::testing::WithParamInterface<InfoRow> {
protected:
    // ASSERT_NE inside this void helper returns only from the helper. The caller keeps going, and
    // the failure is recorded.
    void Ptz(int32_t command, void* param) {
        QB_HANDLE ptz = QB_StartPTZ(login, 0);
        ASSERT_NE(ptz, nullptr);
        // The first field is the struct's own size, then the command and its parameter, then a
        // trailing 0.
        QB_PTZControlParam control{sizeof control, command, param, 0};
        EXPECT_EQ(QB_ControlPTZ(ptz, &control), 1) << std::hex << QB_GetLastError();
        QB_StopPTZ(ptz);
    }
    // The camera's presets, tour and pattern the PTZ rows read back.
    void StorePtzItems() {
        // The outer dwSize of 76 wraps an item whose own dwSize is 72, followed by its index and
        // name. The tour and the pattern both use index 1.
        QB_PtzNamedItemParam door{76, {72, 1, "Door"}};
        QB_PtzNamedItemParam gate{76, {72, 2, "Gate"}};
        QB_PtzNamedItemParam yard{76, {72, 3, "Yard"}};
        QB_PtzNamedItemParam round{76, {72, 1, "Round"}};
        QB_PtzNamedItemParam sweep{76, {72, 1, "Sweep"}};
        // The presets are stored with indices 1 to 3. The presets row then expects only the first
        // two back, because the buffer is smaller.
        Ptz(QB_PTZ_SET_PRESET, &door);
        Ptz(QB_PTZ_SET_PRESET, &gate);
        Ptz(QB_PTZ_SET_PRESET, &yard);
        Ptz(QB_PTZ_SET_TOUR, &round);
        Ptz(QB_PTZ_START_PATTERN_RECORD, &sweep);
    }
};

// Two calls run on the same buffer. The first has the full size and must succeed and fill the
// record. The second passes one byte less than required and must fail while still reporting the
// needed size.
TEST_P(SystemInfoTest, FillsTheRecordAndRefusesATooSmallBuffer) {
    const InfoRow& row = GetParam();
    LogIn(row.profile);
    // LogIn can fail fatally inside the fixture. Without this check, the queries would run with no
    // session.
    if (HasFatalFailure()) return;
    // This assumes the PTZ list types are numbered at or below QB_SYSINFO_PTZ_PATTERNS. Only those
    // rows get stored items to read back.
    if (row.type <= QB_SYSINFO_PTZ_PATTERNS) StorePtzItems();

    // The vector is zero-filled, so any field not set below starts at 0. The display row's buffer
    // stays all zero.
    std::vector<uint8_t> buffer(row.bufferSize);
    // The record's dwSize goes into the buffer's first four bytes, where the library reads the
    // caller's record size.
    if (row.recordSize > 0) std::memcpy(buffer.data(), &row.recordSize, sizeof row.recordSize);
    if (row.prepare) row.prepare(buffer.data());
    const Outcome done = SystemInfo(row.type, buffer.data(), row.bufferSize, row.channel);
    ASSERT_EQ(done.error, 0) << "type " << row.type << std::hex << " error 0x" << done.error;
    EXPECT_EQ(done.returned, row.returned) << "type " << row.type;
    row.check(buffer.data());

    // The record (or first item) claims more than the buffer holds.
    const int32_t tooSmall = row.recordSize > 0 ? static_cast<int32_t>(row.recordSize) - 1 : row.needed - 1;
    const Outcome refused = SystemInfo(row.type, buffer.data(), tooSmall, row.channel);
    EXPECT_EQ(refused.error, QB_ERROR_INVALID_PARAM) << "type " << row.type;
    EXPECT_EQ(refused.returned, row.needed) << "type " << row.type;
}

// Test names come from the type number. gtest rejects duplicate parameter names, so every row must
// have a distinct type.
INSTANTIATE_TEST_SUITE_P(EveryType, SystemInfoTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<InfoRow>& info) {
                             return "Type" + std::to_string(info.param.type);
                         });

// All refusals before MethodsSince must be caught locally, before any request reaches the
// emulator.
TEST_F(StateFixture, SystemInfoRefusesUnknownTypesAndMissingChannels) {
    LogIn("ipcamera.json");
    // The emulator's request count is taken after login, so the traffic from login itself is
    // excluded.
    const size_t before = Emulator().RecordedRequests().size();
    // Only the first item carries a dwSize. These calls are expected to fail before any item is
    // read.
    QB_PtzNamedItem items[2] = {{sizeof(QB_PtzNamedItem), 0, {}}, {}};
    for (int32_t type : {13, -1, 100}) EXPECT_EQ(SystemInfo(type, items, sizeof items).error, QB_ERROR_INVALID_PARAM);
    // The PTZ and display types name a channel.
    for (int32_t type : {0, 1, 2, 3, 4})
        EXPECT_EQ(SystemInfo(type, items, sizeof items, 0, false).error, QB_ERROR_INVALID_PARAM) << type;
    // A channel of -1 is refused even for the protocol-caps type, which was queried on channel 0
    // in kRows.
    EXPECT_EQ(SystemInfo(QB_SYSINFO_PTZ_PROTOCOL_CAPS, items, sizeof items, -1).error, QB_ERROR_INVALID_PARAM);
    // An empty method list proves that none of the refused calls above sent anything.
    EXPECT_EQ(MethodsSince(before), "");
    // A channel the camera does not have gives no PTZ instance.
    EXPECT_EQ(SystemInfo(QB_SYSINFO_PTZ_PRESETS, items, sizeof items, 5).error, QB_ERROR_NO_INSTANCE);
}

class NewSystemInfoTest : public StateFixture {
protected:
    // This returns 0 on success and the library's last error otherwise. Tests can therefore
    // compare against error codes directly.
    int32_t Query(const char* method, char* buffer, int32_t size, int32_t channel = 0) const {
        // The fields are the struct's size, the method name, the channel, the output buffer and
        // its size, and a trailing 0.
        QB_NewSystemInfoParam param{sizeof param, method, channel, buffer, size, 0};
        return QB_QueryNewSystemInfo(login, &param) ? 0 : QB_GetLastError();
    }
};

TEST_F(NewSystemInfoTest, HandsOutTheDevicesRawCapabilityAnswer) {
    LogIn("ipcamera.json");
    // The buffer is zeroed, so the parsed text ends where the library stopped writing.
    char buffer[4096] = {};
    ASSERT_EQ(Query("ptz.getCurrentProtocolCaps", buffer, sizeof buffer), 0) << std::hex << QB_GetLastError();
    Json::Value answer;
    ASSERT_TRUE(Json::Reader().parse(buffer, answer)) << buffer;
    EXPECT_EQ(answer["params"]["caps"]["Name"], "EMU-PTZ");
    // On an instance made for the query and released after it.
    EXPECT_EQ(Count("ptz.factory.instance"), 1u);
    EXPECT_EQ(Count("ptz.destroy"), 1u);
    // A buffer shorter than the answer gets its start, terminated.
    char small[16];
    // Filling the buffer with 'x' means a strlen of 15 can only come from a terminator written at
    // the last byte.
    std::memset(small, 'x', sizeof small);
    ASSERT_EQ(Query("ptz.getCurrentProtocolCaps", small, sizeof small), 0);
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
}

TEST_F(NewSystemInfoTest, RenamesTheAnalyseQueryAndCreatesFinderInstancesByFactoryCreate) {
    // The second argument names methods the emulator answers for this login. Both are then given
    // canned answers with caps.Max set to 4.
    LogIn("recorder.json", {"devVideoAnalyse.getCaps", "mediaFileFind.getCaps"});
    Json::Value caps;
    caps["caps"]["Max"] = 4;
    Answer("devVideoAnalyse.getCaps", caps);
    Answer("mediaFileFind.getCaps", caps);
    char buffer[512] = {};
    ASSERT_EQ(Query("devVideoAnalyse.getCapsEx", buffer, sizeof buffer), 0) << std::hex << QB_GetLastError();
    // The method is asked for as getCapsEx but goes out as getCaps. The getCapsEx name is never
    // sent.
    EXPECT_EQ(Count("devVideoAnalyse.getCaps"), 1u);
    EXPECT_EQ(Count("devVideoAnalyse.getCapsEx"), 0u);
    EXPECT_EQ(Count("devVideoAnalyse.factory.instance"), 1u);
    ASSERT_EQ(Query("mediaFileFind.getCaps", buffer, sizeof buffer), 0) << std::hex << QB_GetLastError();
    // The finder service gets its object through factory.create rather than factory.instance.
    EXPECT_EQ(Count("mediaFileFind.factory.create"), 1u);
    EXPECT_EQ(Count("mediaFileFind.factory.instance"), 0u);
}

TEST_F(NewSystemInfoTest, AnyMethodIsSentWhetherOrNotTheDeviceListsIt) {
    LogIn("ipcamera.json");
    // A service the device lists nowhere, and a method that is no capability query.
    Json::Value factory;
    // Setting a canned answer of 77 for the factory call gives the object id that the following
    // calls must carry.
    factory["method"] = "weatherStation.factory.instance";
    factory["result"] = 77;
    Emulator().Call("set_answer", factory);
    Json::Value report;
    report["Wind"] = 12;
    Answer("weatherStation.getReport", report);
    char buffer[256] = {};
    // Channel 3 is passed so that the factory request can be checked for it below.
    ASSERT_EQ(Query("weatherStation.getReport", buffer, sizeof buffer, 3), 0) << std::hex << QB_GetLastError();
    Json::Value answer;
    ASSERT_TRUE(Json::Reader().parse(buffer, answer)) << buffer;
    EXPECT_EQ(answer["params"]["Wind"], 12);
    // The method list was asked for, and its refusal stopped nothing.
    EXPECT_EQ(Count("weatherStation.listMethod"), 1u);
    const Json::Value record = Emulator().Call("record");
    std::vector<std::string> sent;
    for (const Json::Value& m : record["messages"]) {
        const std::string method = m["method"].asString();
        // The rfind(prefix, 0) call is a starts-with test. The filter keeps the remaining
        // weatherStation methods in the order they were sent.
        if (method.rfind("weatherStation.", 0) != 0 || method == "weatherStation.listMethod") continue;
        sent.push_back(method);
        if (method == "weatherStation.factory.instance") {
            EXPECT_EQ(m["json"]["params"]["channel"], 3);
        }
        if (method == "weatherStation.getReport") {
            EXPECT_EQ(m["json"]["object"], 77);
        }
        if (method == "weatherStation.destroy") {
            EXPECT_EQ(m["json"]["object"], 77);
        }
    }
    // The exact order checked is create, query, release, with nothing else on the service in
    // between.
    EXPECT_EQ(sent, (std::vector<std::string>{"weatherStation.factory.instance", "weatherStation.getReport",
                                              "weatherStation.destroy"}));
}

TEST_F(NewSystemInfoTest, RefusesARecordOrNameItCannotSendWithoutTraffic) {
    LogIn("ipcamera.json");
    char buffer[256] = {};
    const size_t before = Emulator().RecordedRequests().size();
    // A name with no service before the dot, or no dot at all, is refused as an unknown type. So
    // is a service name of 260 characters.
    EXPECT_EQ(Query(".getCaps", buffer, sizeof buffer), QB_ERROR_UNKNOWN_TYPE);
    EXPECT_EQ(Query("getCaps", buffer, sizeof buffer), QB_ERROR_UNKNOWN_TYPE);
    EXPECT_EQ(Query((std::string(260, 's') + ".getCaps").c_str(), buffer, sizeof buffer), QB_ERROR_UNKNOWN_TYPE);
    // A null or empty name, a null buffer, or a zero size is refused as an invalid parameter
    // instead.
    EXPECT_EQ(Query(nullptr, buffer, sizeof buffer), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(Query("", buffer, sizeof buffer), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(Query("ptz.getCurrentProtocolCaps", nullptr, 10), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(Query("ptz.getCurrentProtocolCaps", buffer, 0), QB_ERROR_INVALID_PARAM);
    // None of these refusals sent a request.
    EXPECT_EQ(MethodsSince(before), "");
}

}  // namespace
