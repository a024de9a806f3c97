// QB_QueryState over every state type against the emulator on real TCP: one row a type, each
// with the device that has what the type asks for, a check of the record the caller gets, the
// returned length, and the size error of a buffer too small (which reports the size needed).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "AccessRecords.h"
#include "Quenbry/modules/config/StateFixture.h"
#include "quenbry/quenbry.h"

namespace {

// Storage a row's record may point into.
struct Scratch {
    // Each row of 16 ints can back one array that a record points at: the alarm-channel row hands
    // over ints[0] for output states, and the bypass row hands over ints[0] and ints[1] for
    // channels and modes.
    int32_t ints[4][16] = {};
    // Each array has two slots, matching the capacity of 2 that the ex-alarm, activated-area and
    // WPAN rows declare, so the library has exactly that many slots it may fill.
    QB_ExAlarmChannelEntry entries[2] = {};
    QB_ActivatedDefenceAreaEntry areas[2] = {};
    QB_WPANDeviceInfo wpan[2] = {};
    // Serves both as the input naming RecNo 1 and as the output the library fills; the card rows'
    // checks read CardNo and UserID back from it.
    RecordAccessControlCard card{};
    // These input records go to QB_QueryState as its param. The fault and lock-version queries
    // start with only dwSize set. The defence query gets its dwSize and a count of -1 from its
    // row's prepare.
    QB_FaultStateQuery faultQuery{sizeof(QB_FaultStateQuery), 0};
    QB_DefenceStateQuery defenceQuery{};
    QB_LockVersionQuery lockQuery{sizeof(QB_LockVersionQuery), 0};
};

// One parameter row: the device to log in as, the buffer to query with, and what the query must
// leave behind. kRows fills these fields by position, so their order here fixes the order of every
// row's initializer.
struct StateRow {
    int32_t type;
    const char* profile;
    std::vector<std::string> extraMethods;
    // The number of bytes allocated and passed as the size. The too-small run allocates the same
    // amount but passes a smaller size.
    int32_t bufferSize;
    // Prepares the buffer (zeroed, with its dwSize set to `recordSize` when above 0) and returns
    // the type's input record, if it takes one.
    std::function<void*(uint8_t* buffer, Scratch& scratch)> prepare;
    // Written as the buffer's first 32-bit word before prepare runs. For list rows such as remote
    // devices it is the first item's dwSize, not the whole record's. A value of 0 leaves that word
    // zero and makes the too-small run use needed - 1.
    uint32_t recordSize;
    // The nReturnedLength the result must hold after a successful query. Several alarm-host and
    // door rows expect 0 here instead of a size.
    int32_t returned;
    // Runs only after a successful query, against the same buffer and Scratch, so it can read
    // values the library wrote through the record's pointers.
    std::function<void(const uint8_t* buffer, const Scratch& scratch)> check;
    // The size a buffer found too small reports; 0 where no buffer is too small for the type.
    int32_t needed;
    // Profile members the row's device has instead of its profile's (JSON text).
    const char* members = nullptr;
};

// The prepare callback for rows that take no input record and need nothing set beyond the optional
// dwSize word.
void* NoInput(uint8_t*, Scratch&) { return nullptr; }

// Views the start of a byte buffer as a record of type R; this const form serves the checks.
template <class R>
const R& As(const uint8_t* buffer) {
    return *reinterpret_cast<const R*>(buffer);
}
// The mutable form serves the prepare callbacks, which write sizes, capacities and pointers into
// the buffer.
template <class R>
R& As(uint8_t* buffer) {
    return *reinterpret_cast<R*>(buffer);
}

// Copies the first four bytes instead of casting the pointer, so reading a single-word answer
// needs no alignment or aliasing assumptions.
int32_t Word(const uint8_t* buffer) {
    int32_t value = 0;
    std::memcpy(&value, buffer, sizeof value);
    return value;
}

// The alarm host's wireless peripheral for the code-ID rows.
Json::Value WirelessPeripherals() {
    // Only the wpan member is set, so LogIn replaces just that list in the alarm host's profile.
    // The WPAN rows then expect one code ID carrying the ID, name and serial given here.
    Json::Value members;
    Json::Value sensor;
    sensor["ID"] = 77;
    sensor["IDH"] = 0;
    sensor["Name"] = "Hall sensor";
    sensor["SN"] = "SN-77";
    sensor["Enable"] = true;
    members["wpan"].append(sensor);
    return members;
}

// One row per state type. The generator below turns each row's type into the test name, so two
// rows of the same type would produce duplicate names, which gtest rejects.
const StateRow kRows[] = {
    {QB_STATE_DEVICE_INFO, "ipcamera.json", {}, sizeof(QB_DeviceVersionInfo),
     [](uint8_t* b, Scratch&) -> void* {
         // The nested build date carries its own dwSize. It is set after the outer dwSize, which
         // was already written from recordSize.
         As<QB_DeviceVersionInfo>(b).stuBuildDate.dwSize = sizeof(QB_SdkTime);
         return nullptr;
     },
     sizeof(QB_DeviceVersionInfo),
     sizeof(QB_DeviceVersionInfo),
     [](const uint8_t* b, const Scratch&) {
         const auto& info = As<QB_DeviceVersionInfo>(b);
         EXPECT_STREQ(info.szSerialNo, "EMU0000001");
         EXPECT_STREQ(info.szDeviceType, "IPC-T100");
         EXPECT_STREQ(info.szApiVersion, "1.0.2");
         EXPECT_STREQ(info.szSoftwareVersion, "2.800.0000.1.R");
         EXPECT_STREQ(info.szHardwareVersion, "1.00");
         EXPECT_STREQ(info.szWebVersion, "3.2.1.100");
         // Packing as year*10000 + month*100 + day lets one comparison check all three fields at
         // once.
         EXPECT_EQ(info.stuBuildDate.nYear * 10000 + info.stuBuildDate.nMonth * 100 + info.stuBuildDate.nDay, 20240318);
     },
     sizeof(QB_DeviceVersionInfo)},
    {QB_STATE_AUDIO_FORMATS, "ipcamera.json", {}, sizeof(QB_AudioEncodeFormatList),
     [](uint8_t* b, Scratch&) -> void* {
         // Each list slot gets its own dwSize; the outer dwSize came from recordSize, so every
         // format slot is sized before the query.
         for (auto& f : As<QB_AudioEncodeFormatList>(b).stuFormats) f.dwSize = sizeof f;
         return nullptr;
     },
     sizeof(QB_AudioEncodeFormatList), sizeof(QB_AudioEncodeFormatList),
     [](const uint8_t* b, const Scratch&) {
         const auto& list = As<QB_AudioEncodeFormatList>(b);
         // ASSERT ends the check before stuFormats is indexed when the count is wrong.
         ASSERT_EQ(list.nCount, 3);
         EXPECT_EQ(list.stuFormats[0].nCompression, uint32_t{QB_AUDIO_G711A});
         EXPECT_EQ(list.stuFormats[0].nFrequency, 8000);
         EXPECT_EQ(list.stuFormats[2].nCompression, uint32_t{QB_AUDIO_AAC});
     },
     sizeof(QB_AudioEncodeFormatList)},
    {QB_STATE_API_VERSION, "ipcamera.json", {}, 4, NoInput, 0, 4,
     [](const uint8_t* b, const Scratch&) { EXPECT_EQ(Word(b), 1); }, 4},
    // A recorder of four inputs and no remote decode channels: one byte each.
    {QB_STATE_RECORDING, "recorder.json", {}, 4, NoInput, 0, 4,
     [](const uint8_t* b, const Scratch&) {
         // The row's members force RemoteDecodeChannels to 0; the channel-count row sees 4 in the
         // same profile. Only the four input bytes remain, matching the returned length of 4.
         const uint8_t expected[4] = {1, 0, 1, 1};
         EXPECT_EQ(std::memcmp(b, expected, 4), 0);
     },
     4, R"({"product_definitions": {"RemoteDecodeChannels": 0}})"},
    {QB_STATE_TRANSACTION_NAMES, "ipcamera.json", {}, sizeof(QB_TransactionNameList),
     [](uint8_t* b, Scratch&) -> void* {
         for (auto& n : As<QB_TransactionNameList>(b).stuNames) n.dwSize = sizeof n;
         return nullptr;
     },
     sizeof(QB_TransactionNameList), sizeof(QB_TransactionNameList),
     [](const uint8_t* b, const Scratch&) {
         const auto& list = As<QB_TransactionNameList>(b);
         ASSERT_EQ(list.nCount, 5);
         const char* names[] = {"Query", "Withdraw", "ModPwd", "Transfer", "Deposit"};
         for (int i = 0; i < 5; ++i) EXPECT_STREQ(list.stuNames[i].szName, names[i]);
         // The sixth slot stays empty because the buffer started zeroed and only five names are
         // written.
         EXPECT_STREQ(list.stuNames[5].szName, "");
     },
     sizeof(QB_TransactionNameList)},
    {QB_STATE_CHANNEL_COUNTS, "recorder.json", {}, sizeof(QB_ChannelCounts), NoInput, sizeof(QB_ChannelCounts),
     sizeof(QB_ChannelCounts),
     [](const uint8_t* b, const Scratch&) {
         const auto& counts = As<QB_ChannelCounts>(b);
         EXPECT_EQ(counts.nVideoInputs, 4);
         EXPECT_EQ(counts.nRemoteDecodeChannels, 4);
         EXPECT_EQ(counts.nVideoOutputs, 2);
     },
     sizeof(QB_ChannelCounts)},
    // Three remote devices, room for two.
    {QB_STATE_REMOTE_DEVICES, "recorder.json", {}, 2 * sizeof(QB_RemoteDeviceStatus) + 40, NoInput,
     sizeof(QB_RemoteDeviceStatus), 2 * sizeof(QB_RemoteDeviceStatus),
     [](const uint8_t* b, const Scratch&) {
         // The buffer holds two items plus 40 spare bytes, which is less than a third item. The
         // device's third remote device is therefore left out, and the returned length covers two
         // items.
         const auto* items = reinterpret_cast<const QB_RemoteDeviceStatus*>(b);
         EXPECT_STREQ(items[0].szDevice, "uuid:cam-front");
         EXPECT_EQ(items[0].bOnline, 1);
         EXPECT_STREQ(items[1].szDevice, "uuid:cam-yard");
         EXPECT_EQ(items[1].bOnline, 0);
         EXPECT_EQ(items[1].nError, 3u);
     },
     sizeof(QB_RemoteDeviceStatus)},
    {QB_STATE_VIDEO_STANDARDS, "ipcamera.json", {}, 4, NoInput, 0, 4,
     [](const uint8_t* b, const Scratch&) {
         // The answer is a bit mask, so both standards are compared as one OR-ed word.
         EXPECT_EQ(static_cast<uint32_t>(Word(b)), QB_VIDEO_STANDARD_PAL | QB_VIDEO_STANDARD_NTSC);
     },
     4},
    {QB_STATE_MAX_EXTRA_STREAMS, "ipcamera.json", {}, 4, NoInput, 0, 4,
     [](const uint8_t* b, const Scratch&) { EXPECT_EQ(Word(b), 2); }, 4},
    {QB_STATE_NET_INTERFACES, "ipcamera.json", {}, 3 * sizeof(QB_NetInterface), NoInput, sizeof(QB_NetInterface),
     2 * sizeof(QB_NetInterface),
     [](const uint8_t* b, const Scratch&) {
         // There is room for three items but the device has two interfaces, so the returned length
         // is two items rather than the buffer size.
         const auto* items = reinterpret_cast<const QB_NetInterface*>(b);
         EXPECT_STREQ(items[0].szName, "eth0");
         EXPECT_STREQ(items[0].szIPAddress, "127.0.0.1");
         EXPECT_STREQ(items[1].szName, "wlan0");
         EXPECT_STREQ(items[1].szApSSID, "site-ap");
     },
     sizeof(QB_NetInterface)},
    {QB_STATE_WORK_DIRECTORIES, "ipcamera.json", {}, sizeof(QB_WorkDirectoryList),
     [](uint8_t* b, Scratch&) -> void* {
         for (auto& d : As<QB_WorkDirectoryList>(b).stuDirectories) d.dwSize = sizeof d;
         return nullptr;
     },
     sizeof(QB_WorkDirectoryList), sizeof(QB_WorkDirectoryList),
     [](const uint8_t* b, const Scratch&) {
         const auto& list = As<QB_WorkDirectoryList>(b);
         ASSERT_EQ(list.nCount, 1);
         EXPECT_STREQ(list.stuDirectories[0].szPath, "/mnt/sd");
         EXPECT_EQ(list.stuDirectories[0].bCurrent, 1);
         // The expected value exceeds 32 bits, so this also shows the free space arrives without
         // truncation.
         EXPECT_EQ(list.stuDirectories[0].nFreeSpace, 12884901888u);
     },
     sizeof(QB_WorkDirectoryList)},
    {QB_STATE_TEMPERATURES, "decoder.json", {}, sizeof(QB_TemperatureList),
     [](uint8_t* b, Scratch&) -> void* {
         for (auto& t : As<QB_TemperatureList>(b).stuSensors) t.dwSize = sizeof t;
         return nullptr;
     },
     sizeof(QB_TemperatureList), sizeof(QB_TemperatureList),
     [](const uint8_t* b, const Scratch&) {
         const auto& list = As<QB_TemperatureList>(b);
         ASSERT_EQ(list.nCount, 2);
         EXPECT_STREQ(list.stuSensors[0].szName, "Board");
         EXPECT_FLOAT_EQ(list.stuSensors[0].fValue, 38.0f);
         EXPECT_STREQ(list.stuSensors[1].szName, "Main");
         EXPECT_FLOAT_EQ(list.stuSensors[1].fValue, 41.5f);
     },
     sizeof(QB_TemperatureList)},
    {QB_STATE_POWER, "decoder.json", {}, sizeof(QB_PowerState),
     [](uint8_t* b, Scratch&) -> void* {
         auto& state = As<QB_PowerState>(b);
         // Both arrays are sized because every item in each carries its own dwSize.
         for (auto& p : state.stuPowers) p.dwSize = sizeof p;
         for (auto& p : state.stuBatteries) p.dwSize = sizeof p;
         return nullptr;
     },
     sizeof(QB_PowerState), sizeof(QB_PowerState),
     [](const uint8_t* b, const Scratch&) {
         const auto& state = As<QB_PowerState>(b);
         ASSERT_EQ(state.nPowerCount, 2);
         EXPECT_EQ(state.stuPowers[0].bSwitchOn, 1);
         EXPECT_EQ(state.stuPowers[0].nCurrentState, 2);
         EXPECT_EQ(state.stuPowers[1].bSwitchOn, 0);
         EXPECT_EQ(state.stuPowers[1].nCurrentState, 3);
         ASSERT_EQ(state.nBatteryCount, 1);
         EXPECT_EQ(state.stuBatteries[0].nPercent, 80);
         EXPECT_EQ(state.stuBatteries[0].bCharging, 1);
     },
     sizeof(QB_PowerState)},
    {QB_STATE_CPU_USAGE, "ipcamera.json", {}, sizeof(QB_CpuUsageList),
     [](uint8_t* b, Scratch&) -> void* {
         for (auto& c : As<QB_CpuUsageList>(b).stuCpus) c.dwSize = sizeof c;
         return nullptr;
     },
     sizeof(QB_CpuUsageList), sizeof(QB_CpuUsageList),
     [](const uint8_t* b, const Scratch&) {
         const auto& list = As<QB_CpuUsageList>(b);
         ASSERT_EQ(list.nCount, 2);
         EXPECT_EQ(list.stuCpus[0].nUsage, 23);
         EXPECT_EQ(list.stuCpus[1].nUsage, 41);
     },
     sizeof(QB_CpuUsageList)},
    {QB_STATE_FAN_SPEEDS, "decoder.json", {}, sizeof(QB_FanSpeedList),
     [](uint8_t* b, Scratch&) -> void* {
         for (auto& f : As<QB_FanSpeedList>(b).stuFans) f.dwSize = sizeof f;
         return nullptr;
     },
     sizeof(QB_FanSpeedList), sizeof(QB_FanSpeedList),
     [](const uint8_t* b, const Scratch&) {
         const auto& list = As<QB_FanSpeedList>(b);
         ASSERT_EQ(list.nCount, 3);
         EXPECT_STREQ(list.stuFans[0].szName, "Fan1");
         EXPECT_EQ(list.stuFans[0].nSpeed, 2400);
         EXPECT_EQ(list.stuFans[2].nSpeed, 0);
     },
     sizeof(QB_FanSpeedList)},
    {QB_STATE_MEMORY, "decoder.json", {"magicBox.getMemoryInfo"}, sizeof(QB_MemoryInfo), NoInput,
     sizeof(QB_MemoryInfo), sizeof(QB_MemoryInfo),
     [](const uint8_t* b, const Scratch&) {
         // The decoder profile does not list magicBox.getMemoryInfo, so the row adds it through
         // extraMethods. Both expected values need more than 31 bits.
         EXPECT_EQ(As<QB_MemoryInfo>(b).nTotal, 2147483648u);
         EXPECT_EQ(As<QB_MemoryInfo>(b).nFree, 1073741824u);
     },
     sizeof(QB_MemoryInfo)},
    {QB_STATE_SERVICES, "ipcamera.json", {}, sizeof(QB_ServiceList),
     [](uint8_t* b, Scratch&) -> void* {
         for (auto& s : As<QB_ServiceList>(b).stuServices) s.dwSize = sizeof s;
         return nullptr;
     },
     sizeof(QB_ServiceList), sizeof(QB_ServiceList),
     [](const uint8_t* b, const Scratch&) {
         const auto& list = As<QB_ServiceList>(b);
         // The service list is long, so the check asks for more than ten entries and searches for
         // one known name instead of fixing the order.
         EXPECT_GT(list.nCount, 10);
         bool found = false;
         for (int i = 0; i < list.nCount; ++i) found |= std::strcmp(list.stuServices[i].szName, "netApp") == 0;
         EXPECT_TRUE(found);
     },
     sizeof(QB_ServiceList)},
    {QB_STATE_ALARM_CHANNELS, "alarmhost.json", {}, sizeof(QB_AlarmChannelsState),
     [](uint8_t* b, Scratch& s) -> void* {
         auto& state = As<QB_AlarmChannelsState>(b);
         // nType is passed through as the row gives it. nOutCapacity says how many ints pOutStates
         // offers, and the check reads only nOutCount back.
         state.nType = 2;
         state.nOutCapacity = 4;
         state.pOutStates = s.ints[0];
         return nullptr;
     },
     sizeof(QB_AlarmChannelsState), 0,
     [](const uint8_t* b, const Scratch&) { EXPECT_EQ(As<QB_AlarmChannelsState>(b).nOutCount, 4); },
     sizeof(QB_AlarmChannelsState)},
    {QB_STATE_EX_ALARM_CHANNELS, "alarmhost.json", {}, sizeof(QB_ExAlarmChannelsQuery),
     [](uint8_t* b, Scratch& s) -> void* {
         auto& query = As<QB_ExAlarmChannelsQuery>(b);
         // A capacity of 2 matches the two Scratch entries the library may write into; the check
         // then reads the second entry's name.
         query.nInCapacity = 2;
         query.pIn = s.entries;
         return nullptr;
     },
     sizeof(QB_ExAlarmChannelsQuery), 0,
     [](const uint8_t* b, const Scratch& s) {
         EXPECT_EQ(As<QB_ExAlarmChannelsQuery>(b).nInCount, 2);
         EXPECT_STREQ(s.entries[1].szName, "Hall");
     },
     sizeof(QB_ExAlarmChannelsQuery)},
    {QB_STATE_BYPASS_MODE, "alarmhost.json", {}, sizeof(QB_AlarmBypassModeQuery),
     [](uint8_t* b, Scratch& s) -> void* {
         auto& query = As<QB_AlarmBypassModeQuery>(b);
         // Channel 2 is the one asked about. Its mode slot starts at -1 so the check can tell a
         // written mode from an untouched one.
         s.ints[0][0] = 2;
         s.ints[1][0] = -1;
         query.nLocalCount = 1;
         query.pLocalChannels = s.ints[0];
         query.pLocalModes = s.ints[1];
         return nullptr;
     },
     sizeof(QB_AlarmBypassModeQuery), 0,
     [](const uint8_t*, const Scratch& s) { EXPECT_EQ(s.ints[1][0], 2) << "a zone left alone is normal"; },
     sizeof(QB_AlarmBypassModeQuery)},
    {QB_STATE_ALARM_KEYBOARDS, "alarmhost.json", {}, sizeof(QB_CommPortDeviceCount), NoInput,
     sizeof(QB_CommPortDeviceCount), 0,
     [](const uint8_t* b, const Scratch&) { EXPECT_EQ(As<QB_CommPortDeviceCount>(b).nCount, 2); },
     sizeof(QB_CommPortDeviceCount)},
    {QB_STATE_ACTIVATED_AREAS, "alarmhost.json", {}, sizeof(QB_ActivatedDefenceAreaQuery),
     [](uint8_t* b, Scratch& s) -> void* {
         auto& query = As<QB_ActivatedDefenceAreaQuery>(b);
         // The capacity matches the two area slots, but only one activated area is expected back,
         // on channel 3.
         query.nCapacity = 2;
         query.pAreas = s.areas;
         return nullptr;
     },
     sizeof(QB_ActivatedDefenceAreaQuery), 0,
     [](const uint8_t* b, const Scratch& s) {
         EXPECT_EQ(As<QB_ActivatedDefenceAreaQuery>(b).nCount, 1);
         EXPECT_EQ(s.areas[0].nChannel, 3);
     },
     sizeof(QB_ActivatedDefenceAreaQuery)},
    // Record 1 of the card set, stored by the test before the query.
    {QB_STATE_ACCESS_RECORD, "doorstation.json", {}, sizeof(QB_RecordOperation),
     [](uint8_t* b, Scratch& s) -> void* {
         // recordSize is 0 for this row, so the operation's dwSize comes only from this
         // assignment. The operation points at the card asking for record 1, the one Arrange
         // inserted.
         s.card.dwSize = sizeof s.card;
         s.card.RecNo = 1;
         As<QB_RecordOperation>(b) = {sizeof(QB_RecordOperation), 1, &s.card, sizeof s.card};
         return nullptr;
     },
     0, 0,
     [](const uint8_t*, const Scratch& s) {
         EXPECT_STREQ(s.card.CardNo, "5001");
         EXPECT_STREQ(s.card.UserID, "u5001");
         EXPECT_EQ(s.card.RecNo, 1);
     },
     sizeof(QB_RecordOperation)},
    {QB_STATE_DOOR_STATUS, "doorstation.json", {}, sizeof(QB_DoorStatus),
     [](uint8_t* b, Scratch&) -> void* {
         // Channel 1 is asked about. The status starts at -1 so the check can see that the library
         // replaced it.
         As<QB_DoorStatus>(b).nChannel = 1;
         As<QB_DoorStatus>(b).nStatus = -1;
         return nullptr;
     },
     sizeof(QB_DoorStatus), 0,
     [](const uint8_t* b, const Scratch&) {
         EXPECT_EQ(As<QB_DoorStatus>(b).nChannel, 1);
         EXPECT_NE(As<QB_DoorStatus>(b).nStatus, -1);
     },
     sizeof(QB_DoorStatus)},
    {QB_STATE_CONNECTED, "ipcamera.json", {}, 4, NoInput, 0, 4,
     [](const uint8_t* b, const Scratch&) { EXPECT_EQ(Word(b), 1); }, 0},
    {QB_STATE_SUBSYSTEM_ACTIVE, "alarmhost.json", {}, sizeof(QB_AlarmSubSystemActive),
     [](uint8_t* b, Scratch&) -> void* {
         // Only the channel is set as input; bActive is expected to come back as 1.
         As<QB_AlarmSubSystemActive>(b).nChannel = 1;
         return nullptr;
     },
     sizeof(QB_AlarmSubSystemActive), 0,
     [](const uint8_t* b, const Scratch&) { EXPECT_EQ(As<QB_AlarmSubSystemActive>(b).bActive, 1); },
     sizeof(QB_AlarmSubSystemActive)},
    {QB_STATE_SUBSYSTEMS, "alarmhost.json", {}, sizeof(QB_AlarmSubSystemList), NoInput, sizeof(QB_AlarmSubSystemList),
     0, [](const uint8_t* b, const Scratch&) { EXPECT_EQ(As<QB_AlarmSubSystemList>(b).nCount, 2); },
     sizeof(QB_AlarmSubSystemList)},
    {QB_STATE_FAULTS, "alarmhost.json", {}, sizeof(QB_FaultStateInfo),
     [](uint8_t*, Scratch& s) -> void* { return &s.faultQuery; }, sizeof(QB_FaultStateInfo), 0,
     [](const uint8_t* b, const Scratch&) {
         // The fault query travelled as QB_QueryState's param, while the buffer received the fault
         // info read here.
         EXPECT_EQ(As<QB_FaultStateInfo>(b).nBellFaultCount, 2);
         EXPECT_EQ(As<QB_FaultStateInfo>(b).nSensorShortOuts[1], 1);
     },
     sizeof(QB_FaultStateInfo)},
    {QB_STATE_DEFENCE, "alarmhost.json", {}, sizeof(QB_DefenceStateInfo),
     [](uint8_t*, Scratch& s) -> void* {
         s.defenceQuery.dwSize = sizeof s.defenceQuery;
         // The query is sent with a count of -1, and the check expects four states back in the
         // buffer's record.
         s.defenceQuery.nCount = -1;
         return &s.defenceQuery;
     },
     sizeof(QB_DefenceStateInfo), 0,
     [](const uint8_t* b, const Scratch&) {
         EXPECT_EQ(As<QB_DefenceStateInfo>(b).nCount, 4);
         EXPECT_EQ(As<QB_DefenceStateInfo>(b).nStates[3], 4);
     },
     sizeof(QB_DefenceStateInfo)},
    {QB_STATE_WPAN_COUNT, "alarmhost.json", {}, sizeof(QB_WPANCodeIDCount), NoInput, sizeof(QB_WPANCodeIDCount), 0,
     [](const uint8_t* b, const Scratch&) { EXPECT_EQ(As<QB_WPANCodeIDCount>(b).nTotal, 1); },
     sizeof(QB_WPANCodeIDCount)},
    {QB_STATE_WPAN_LIST, "alarmhost.json", {}, sizeof(QB_WPANCodeIDList),
     [](uint8_t* b, Scratch& s) -> void* {
         // Each WPAN info slot gets its dwSize before the library writes it. nWanted offers two
         // slots, but the device holds one peripheral, so nReturned must be 1.
         for (auto& d : s.wpan) d.dwSize = sizeof d;
         auto& list = As<QB_WPANCodeIDList>(b);
         list.nWanted = 2;
         list.pInfos = s.wpan;
         return nullptr;
     },
     sizeof(QB_WPANCodeIDList), 0,
     [](const uint8_t* b, const Scratch& s) {
         EXPECT_EQ(As<QB_WPANCodeIDList>(b).nReturned, 1);
         EXPECT_EQ(s.wpan[0].nID, 77u);
         EXPECT_STREQ(s.wpan[0].szName, "Hall sensor");
         EXPECT_STREQ(s.wpan[0].szSN, "SN-77");
     },
     sizeof(QB_WPANCodeIDList)},
    // The fingerprint form of record 1 (a card without templates).
    {QB_STATE_CARD_FINGERPRINT, "doorstation.json", {"RecordUpdater.getEx"}, sizeof(QB_RecordOperation),
     [](uint8_t* b, Scratch& s) -> void* {
         // Prepared like the access-record row; Arrange has also told the emulator how to answer
         // RecordUpdater.getEx for this row.
         s.card.dwSize = sizeof s.card;
         s.card.RecNo = 1;
         As<QB_RecordOperation>(b) = {sizeof(QB_RecordOperation), 1, &s.card, sizeof s.card};
         return nullptr;
     },
     0, 0, [](const uint8_t*, const Scratch& s) { EXPECT_STREQ(s.card.CardNo, "5001"); },
     sizeof(QB_RecordOperation)},
    {QB_STATE_LOCK_VERSION, "doorstation.json", {}, sizeof(QB_LockVersion),
     [](uint8_t*, Scratch& s) -> void* { return &s.lockQuery; }, sizeof(QB_LockVersion), 0,
     [](const uint8_t* b, const Scratch&) { EXPECT_STREQ(As<QB_LockVersion>(b).szVersion, "2.1.0"); },
     sizeof(QB_LockVersion)},
    {QB_STATE_DOOR_WORK_MODE, "doorstation.json", {}, sizeof(QB_DoorWorkMode), NoInput, sizeof(QB_DoorWorkMode), 0,
     [](const uint8_t* b, const Scratch&) { EXPECT_EQ(As<QB_DoorWorkMode>(b).nChannel, 0); },
     sizeof(QB_DoorWorkMode)},
    {QB_STATE_REDUNDANT_POWER, "ipcamera.json", {"redundantPower.getState"}, sizeof(QB_RedundantPowerStateList),
     NoInput, sizeof(QB_RedundantPowerStateList), 0,
     [](const uint8_t* b, const Scratch&) {
         // The three states come from the answer Arrange sets, in the same order.
         const auto& list = As<QB_RedundantPowerStateList>(b);
         ASSERT_EQ(list.nCount, 3);
         EXPECT_EQ(list.nStates[0], 1);
         EXPECT_EQ(list.nStates[1], 3);
         EXPECT_EQ(list.nStates[2], 0);
     },
     sizeof(QB_RedundantPowerStateList)},
};

class StateQueriesTest : public StateFixture, public ::testing::WithParamInterface<StateRow> {
protected:
    // What a row's device must hold before the query.
    void Arrange(const StateRow& row) {
        // The WPAN rows take their members from WirelessPeripherals and return right after login,
        // ignoring row.members and the card setup below.
        if (row.type == QB_STATE_WPAN_COUNT || row.type == QB_STATE_WPAN_LIST) {
            LogIn(row.profile, row.extraMethods, WirelessPeripherals());
            return;
        }
        Json::Value members;
        if (row.members) {
            // A failed ASSERT here only leaves Arrange, so the test body checks HasFatalFailure
            // after calling it.
            ASSERT_TRUE(Json::Reader().parse(row.members, members));
        }
        LogIn(row.profile, row.extraMethods, members);
        if (row.type == QB_STATE_ACCESS_RECORD || row.type == QB_STATE_CARD_FINGERPRINT) {
            // Both card rows read record 1, so a card is inserted first. The record number must
            // come back as 1 for their prepare to point at it.
            RecordAccessControlCard card{};
            card.dwSize = sizeof card;
            std::strcpy(card.CardNo, "5001");
            std::strcpy(card.UserID, "u5001");
            int32_t recNo = 0;
            ASSERT_EQ(QB_InsertAccessControlCards(login, 1, reinterpret_cast<const QB_AccessCard*>(&card), &recNo, 0), 1)
                << std::hex << QB_GetLastError();
            ASSERT_EQ(recNo, 1);
        }
        if (row.type == QB_STATE_CARD_FINGERPRINT) {
            // The emulator answers RecordUpdater.getEx, which the row adds to the door station's
            // methods, with the same card and no fingerprint data.
            Json::Value args;
            args["method"] = "RecordUpdater.getEx";
            args["params"]["record"]["RecNo"] = 1;
            args["params"]["record"]["CardNo"] = "5001";
            args["params"]["record"]["UserID"] = "u5001";
            Emulator().Call("set_answer", args);
        }
        if (row.type == QB_STATE_REDUNDANT_POWER) {
            Json::Value params;
            // Three switch states in order; the redundant-power row's check expects them as 1, 3
            // and 0.
            for (const char* state : {"On", "Fault", "Unplugged"}) {
                Json::Value power;
                power["Switch"] = state;
                params["state"].append(power);
            }
            Answer("redundantPower.getState", params);
        }
    }
};

TEST_P(StateQueriesTest, FillsTheRecordAndRefusesATooSmallBuffer) {
    const StateRow& row = GetParam();
    Arrange(row);
    // Needed because a fatal failure inside Arrange does not end this test body.
    if (HasFatalFailure()) return;

    // Value-initialized, so every byte not set by recordSize or prepare starts at zero.
    std::vector<uint8_t> buffer(row.bufferSize);
    // Allocated per run so each query gets fresh pointer targets. It stays alive through the
    // check, which reads values written through the record's pointers.
    auto scratch = std::make_unique<Scratch>();
    // recordSize goes in first because prepare may then set nested sizes or overwrite the whole
    // record.
    if (row.recordSize > 0) std::memcpy(buffer.data(), &row.recordSize, sizeof row.recordSize);
    void* input = row.prepare(buffer.data(), *scratch);
    const Outcome done = State(row.type, buffer.data(), row.bufferSize, input);
    // ASSERT keeps check from reading a buffer that a failed query may not have filled.
    ASSERT_EQ(done.error, 0) << "type " << row.type << std::hex << " error 0x" << done.error;
    EXPECT_EQ(done.returned, row.returned) << "type " << row.type;
    row.check(buffer.data(), *scratch);

    // In kRows only the connected-state row sets needed to 0, so it is the only row that skips the
    // too-small run.
    if (row.needed == 0) return;
    // A record or first item that claims more than the buffer holds (or a buffer too small for
    // the value or the channels) is refused before anything is read, with the size needed.
    std::vector<uint8_t> small(row.bufferSize);
    // The buffer keeps its full length and gets a fresh Scratch, prepared the same way. Only the
    // size argument shrinks, so a refusal comes from the size check and not from a short
    // allocation.
    auto smallScratch = std::make_unique<Scratch>();
    if (row.recordSize > 0) std::memcpy(small.data(), &row.recordSize, sizeof row.recordSize);
    void* smallInput = row.prepare(small.data(), *smallScratch);
    // Example: the API-version row has recordSize 0 and needed 4, so it passes 3. The device-info
    // row passes its record size minus one while its dwSize still claims the full record.
    const int32_t tooSmall = row.recordSize > 0 ? static_cast<int32_t>(row.recordSize) - 1 : row.needed - 1;
    const Outcome refused = State(row.type, small.data(), tooSmall, smallInput);
    EXPECT_EQ(refused.error, QB_ERROR_INVALID_PARAM) << "type " << row.type;
    // The returned length must report the size needed, replacing kUntouched.
    EXPECT_EQ(refused.returned, row.needed) << "type " << row.type;
}

INSTANTIATE_TEST_SUITE_P(EveryType, StateQueriesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<StateRow>& info) {
                             // Each instance is named "Type" followed by the row's type value.
                             return "Type" + std::to_string(info.param.type);
                         });

TEST_F(StateFixture, UnknownStateTypesAreRefusedWithoutTraffic) {
    LogIn("ipcamera.json");
    // Counting requests before the loop lets MethodsSince show only the traffic caused by the
    // refused queries.
    const size_t before = Emulator().RecordedRequests().size();
    int32_t value = 0;
    // Each of these values must be refused as an unknown type.
    for (int32_t type : {0, 5, 37, -1, 1000}) {
        const Outcome refused = State(type, &value, sizeof value);
        EXPECT_EQ(refused.error, QB_ERROR_UNKNOWN_TYPE) << type;
        // The returned length stays at kUntouched, so the refusal happens before the library
        // writes to the result record.
        EXPECT_EQ(refused.returned, kUntouched) << type;
    }
    EXPECT_EQ(MethodsSince(before), "");
}

TEST_F(StateFixture, TransactionNamesAndChannelCountsNeedNoDevice) {
    LogIn("recorder.json");
    Json::Value mute;
    mute["kind"] = "mute";
    // With the emulator set to the mute fault, both queries must still succeed, which shows they
    // are answered without a device reply.
    Emulator().Call("fault", mute);
    // The list is allocated on the heap and its dwSize and each name's dwSize are set, as the
    // table row does.
    auto names = std::make_unique<QB_TransactionNameList>();
    names->dwSize = sizeof(QB_TransactionNameList);
    for (auto& n : names->stuNames) n.dwSize = sizeof n;
    ASSERT_EQ(State(QB_STATE_TRANSACTION_NAMES, names.get(), sizeof(QB_TransactionNameList)).error, 0);
    EXPECT_STREQ(names->stuNames[4].szName, "Deposit");
    QB_ChannelCounts counts{sizeof counts, 0, 0, 0};
    ASSERT_EQ(State(QB_STATE_CHANNEL_COUNTS, &counts, sizeof counts).error, 0);
    EXPECT_EQ(counts.nVideoInputs, 4);
    // A dwSize of 0 asks for nothing and is not an error for the transaction list.
    names->dwSize = 0;
    const Outcome none = State(QB_STATE_TRANSACTION_NAMES, names.get(), sizeof(QB_TransactionNameList));
    EXPECT_EQ(none.error, 0);
    // No error and a returned length of 0 is what a dwSize of 0 gets.
    EXPECT_EQ(none.returned, 0);
}

TEST_F(StateFixture, DeviceInfoOfADeviceThatRefusesEverythingIsEmpty) {
    LogIn("ipcamera.json");
    // Every method the device-info query may call is told to answer with an error code. The query
    // must still succeed and report the full record size.
    for (const char* method : {"magicBox.getSerialNo", "magicBox.getDeviceType", "system.getAPIVersion",
                               "magicBox.getSoftwareVersion", "magicBox.getHardwareVersion",
                               "magicBox.getProductDefinition", "magicBox.factory.instance"}) {
        Json::Value args;
        args["method"] = method;
        args["mode"] = "error";
        args["code"] = 0x10000004;
        Emulator().Call("set_answer", args);
    }
    QB_DeviceVersionInfo info{};
    info.dwSize = sizeof info;
    // The stale serial shows that the library clears fields it cannot fill rather than leaving the
    // caller's data in place.
    std::strcpy(info.szSerialNo, "stale");
    const Outcome done = State(QB_STATE_DEVICE_INFO, &info, sizeof info);
    ASSERT_EQ(done.error, 0);
    EXPECT_EQ(done.returned, static_cast<int32_t>(sizeof info));
    EXPECT_STREQ(info.szSerialNo, "");
    EXPECT_STREQ(info.szSoftwareVersion, "");
}

TEST_F(StateFixture, RedundantPowerWritesOnlyWhatTheCallersRecordHolds) {
    LogIn("ipcamera.json", {"redundantPower.getState"});
    Json::Value params;
    for (const char* state : {"On", "Off"}) {
        Json::Value power;
        power["Switch"] = state;
        params["state"].append(power);
    }
    Answer("redundantPower.getState", params);
    // An older host's record of count and one state, in a buffer of exactly that size.
    int32_t record[4] = {12, -1, -1, -7};
    // The size argument 12 equals the record's dwSize, covering the dwSize, the count and one
    // state.
    ASSERT_EQ(State(QB_STATE_REDUNDANT_POWER, record, 12).error, 0);
    // The count reports both states, although the record has room only for the first one, written
    // as 1.
    EXPECT_EQ(record[1], 2);
    EXPECT_EQ(record[2], 1);
    EXPECT_EQ(record[3], -7) << "nothing beyond the record's dwSize";
    // An answer that cannot be read.
    Answer("redundantPower.getState", Json::Value("no list"));
    // A plain string where a state list is expected makes the query fail with the decode error.
    EXPECT_EQ(State(QB_STATE_REDUNDANT_POWER, record, 12).error, QB_ERROR_DECODE_ANSWER);
}

}  // namespace
