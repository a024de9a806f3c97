// The configuration module's device getters against the emulator over real TCP: an IP camera
// (the default profile) and a recorder (its profile loaded into the same emulator).
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "AccessRecords.h"
#include "ControlDeviceRecords.h"
#include "core/Manager.h"
#include "device/DeviceFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/EmulatorTest.h"

namespace {

using testsupport::EmulatorTest;

class DeviceGettersTest : public EmulatorTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }

    void TearDown() override {
        if (handle) QB_Logout(handle);
    }

    // Logs in to the device as it now is; a profile file name makes it that device first.
    void LogIn(const char* profile = nullptr) {
        if (profile) {
            Json::Value args;
            args["profile"] = Profile(profile);
            Emulator().Call("configure", args);
        }
        handle = testsupport::LoginAsAdmin(Emulator().Port(), false);
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(GetManager().DeviceModule()->Registry()->CheckDevice(handle, 0, &device), 0);
        config = static_cast<CConfigFunMdl*>(GetManager().Module(kSlotConfig));
        messagesBefore = Emulator().RecordedRequests().size();
    }

    static Json::Value Profile(const char* name) {
        std::ifstream file(std::string(DEVSIM_PROFILE_DIR) + "/" + name);
        Json::Value members;
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), file, &members, nullptr)) << name;
        return members;
    }

    // The messages the device received since the login: method and object, the inner request
    // of a secure envelope in its place.
    std::vector<Json::Value> Sent() {
        std::vector<Json::Value> sent;
        const Json::Value all = Emulator().RecordedRequests();
        for (Json::ArrayIndex i = messagesBefore; i < all.size(); ++i)
            sent.push_back(all[i]["inner"].isMember("json") ? all[i]["inner"]["json"] : all[i]["json"]);
        return sent;
    }
    size_t Count(const char* method) {
        const auto sent = Sent();
        return std::count_if(sent.begin(), sent.end(), [&](const Json::Value& m) { return m["method"] == method; });
    }
    // Every instance made since the login was destroyed again.
    void ExpectInstancesReleased(const char* service) {
        std::vector<uint32_t> destroyed;
        for (const Json::Value& m : Sent())
            if (m["method"] == std::string(service) + ".destroy") destroyed.push_back(m["object"].asUInt());
        // The instance ids come back in the answers; the emulator numbers them in order, so
        // each destroy must name a distinct instance and there must be one per factory request.
        EXPECT_EQ(destroyed.size(), Count((std::string(service) + ".factory.instance").c_str())) << service;
        std::sort(destroyed.begin(), destroyed.end());
        EXPECT_EQ(std::adjacent_find(destroyed.begin(), destroyed.end()), destroyed.end());
        for (uint32_t id : destroyed) EXPECT_NE(id, 0u);
    }
    void FailMethod(const char* method) {
        Json::Value args;
        args["method"] = method;
        args["mode"] = "error";
        args["code"] = 0x10000004;
        Emulator().Call("set_answer", args);
    }

    QB_HANDLE handle = nullptr;
    CDevice* device = nullptr;
    CConfigFunMdl* config = nullptr;
    Json::ArrayIndex messagesBefore = 0;
};

TEST_F(DeviceGettersTest, CameraIdentity) {
    LogIn();
    std::string text;
    ASSERT_EQ(config->GetSerialNo(device, 0, text, 0), 0);
    EXPECT_EQ(text, "EMU0000001");
    ASSERT_EQ(config->GetDeviceType(device, text, 0), 0);
    EXPECT_EQ(text, "IPC-T100");
    ASSERT_EQ(config->GetHardwareVersion(device, text, 0), 0);
    EXPECT_EQ(text, "1.00");
    ASSERT_EQ(config->GetAPIVersion(device, text, 0), 0);
    EXPECT_EQ(text, "1.0.2");
    SoftwareVersionBlock version{};
    ASSERT_EQ(config->GetSoftwareVersion(device, 0, version, 0), 0);
    EXPECT_STREQ(version.version, "2.800.0000.1.R");
    EXPECT_STREQ(version.webVersion, "3.2.1.100");
    EXPECT_EQ(version.buildDate.dwSize, 32u);
    EXPECT_EQ(version.buildDate.year * 10000 + version.buildDate.month * 100 + version.buildDate.day, 20240318);
    uint32_t standards = 0;
    ASSERT_EQ(config->GetVideoStandards(device, 0, standards, 0), 0);
    EXPECT_EQ(standards, QB_VIDEO_STANDARD_PAL | QB_VIDEO_STANDARD_NTSC);
    int32_t streams = 0;
    ASSERT_EQ(config->GetMaxExtraStream(device, 0, streams, 0), 0);
    EXPECT_EQ(streams, 2);
    uint32_t connected = 0;
    ASSERT_EQ(config->GetConnectionState(device, connected), 0);
    EXPECT_EQ(connected, 1u);

    // Serial number and software version ran on magicBox instances made and released for them;
    // a caller's instance is used as it is and left alone.
    EXPECT_EQ(Count("magicBox.factory.instance"), 2u);
    ExpectInstancesReleased("magicBox");
    ASSERT_EQ(config->GetSerialNo(device, 4242, text, 0), 0);
    EXPECT_EQ(Sent().back()["object"], 4242);
    EXPECT_EQ(Count("magicBox.factory.instance"), 2u);
    EXPECT_EQ(Count("magicBox.destroy"), 2u);
}

// The two getters the login asks: the class number and the type text into a buffer of the
// caller's size, cut before a character that would not fit whole.
TEST_F(DeviceGettersTest, LoginGettersClassTypeAndInputs) {
    Json::Value identity = Profile("ipcamera.json")["identity"];
    identity["type"] = "IPC-\xc3\xa9";
    Json::Value args;
    args["profile"]["identity"] = identity;
    Emulator().Call("configure", args);
    LogIn();
    uint32_t deviceClass = 0;
    char type[6];
    std::memset(type, 'x', sizeof type);
    ASSERT_EQ(config->GetDeviceClass(device, &deviceClass, type, sizeof type, 0), 0);
    EXPECT_EQ(deviceClass, 3u);
    EXPECT_STREQ(type, "IPC-");
    char whole[16];
    ASSERT_EQ(config->GetDeviceClass(device, nullptr, whole, sizeof whole, 0), 0);
    EXPECT_STREQ(whole, "IPC-\xc3\xa9");
    EXPECT_EQ(config->GetDeviceClass(device, &deviceClass, whole, 0, 0), -1);
    int32_t inputs = -1;
    ASSERT_EQ(config->GetVideoInputCount(device, &inputs, 0), 0);
    EXPECT_EQ(inputs, 1);
    EXPECT_EQ(config->GetVideoInputCount(device, nullptr, 0), -1);
}

TEST_F(DeviceGettersTest, CameraServicesInterfacesAndRecording) {
    LogIn();
    std::vector<std::string> services{"stale"};
    ASSERT_EQ(config->ListServices(device, services, 0), 0);
    EXPECT_NE(std::find(services.begin(), services.end(), "netApp"), services.end());
    EXPECT_EQ(std::find(services.begin(), services.end(), "stale"), services.end());

    uint8_t recording = 9;
    ASSERT_EQ(config->GetRecordState(device, 0, 0, recording, 0), 0);
    EXPECT_EQ(recording, 1);

    // Two interfaces into a host array of three items, each with its addresses.
    std::vector<QB_NetInterface> items(3);
    for (auto& item : items) item.dwSize = sizeof(QB_NetInterface);
    int32_t written = -1;
    ASSERT_EQ(config->GetNetInterfaces(device, 0, items.data(), 3, written, 0), 0);
    ASSERT_EQ(written, 2);
    EXPECT_STREQ(items[0].szName, "eth0");
    EXPECT_STREQ(items[0].szIPAddress, "127.0.0.1");
    EXPECT_STREQ(items[0].szDnsServers[1], "127.0.0.54");
    EXPECT_EQ(items[0].nSpeed, 100);
    EXPECT_STREQ(items[1].szName, "wlan0");
    EXPECT_STREQ(items[1].szApSSID, "site-ap");
    EXPECT_EQ(items[1].nDhcpState, QB_DHCP_SUCCESS);
    EXPECT_STREQ(items[1].szVendor, "WLANVendor");
    EXPECT_EQ(items[2].szName[0], '\0');
    EXPECT_EQ(Count("netApp.getDialInfo"), 2u);

    std::vector<AudioEncodeFormat> formats;
    ASSERT_EQ(config->GetAudioEncodeFormats(device, 0, 0, formats, 0), 0);
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_EQ(formats[1].nCompression, static_cast<uint32_t>(QB_AUDIO_G711MU));
    EXPECT_EQ(formats[2].nFrequency, 16000);

    std::vector<std::string> directories;
    ASSERT_EQ(config->ListWorkDirectories(device, directories, 0), 0);
    ASSERT_EQ(directories, std::vector<std::string>{"/mnt/sd"});
    WorkDirectoryInfo info{};
    ASSERT_EQ(config->GetWorkDirectoryInfo(device, directories[0].c_str(), info, 0), 0);
    EXPECT_EQ(info.bCurrent, 1);
    EXPECT_EQ(info.nTotalSpace, 63864569856ull);
    for (const char* service : {"recordManager", "netApp", "devAudioEncode", "workDirectory"})
        ExpectInstancesReleased(service);
}

TEST_F(DeviceGettersTest, RecorderWithoutSoftwareVersionMethod) {
    LogIn("recorder.json");
    std::string text = "stale";
    ASSERT_EQ(config->GetProductVersionText(device, text, 0), 0);
    EXPECT_EQ(text, "4.1.0 General 3");
    ASSERT_EQ(config->GetWebVersion(device, text, 0), 0);
    EXPECT_EQ(text, "5.0.1.12");
    ASSERT_EQ(config->GetAPIVersion(device, text, 0), 0);
    EXPECT_EQ(text, "1.2.3");

    // A method the device does not list is refused before anything of it is sent.
    SoftwareVersionBlock version{};
    EXPECT_EQ(config->GetSoftwareVersion(device, 0, version, 0), QB_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(Count("magicBox.getSoftwareVersion"), 0u);
    EXPECT_EQ(Count("magicBox.factory.instance"), 0u);

    // Recording per channel, three remote cameras, work directories with a full and an idle one.
    const uint8_t expected[] = {1, 0, 1, 1};
    for (int32_t channel = 0; channel < 4; ++channel) {
        uint8_t recording = 9;
        ASSERT_EQ(config->GetRecordState(device, 0, channel, recording, 0), 0);
        EXPECT_EQ(recording, expected[channel]) << channel;
    }
    std::vector<RemoteDeviceStatusItem> remote;
    ASSERT_EQ(config->GetRemoteDeviceStatus(device, 0, remote, 0), 0);
    ASSERT_EQ(remote.size(), 3u);
    EXPECT_STREQ(remote[1].szDevice, "uuid:cam-yard");
    EXPECT_EQ(remote[1].bOnline, 0);
    EXPECT_EQ(remote[1].nError, 3u);
    std::vector<std::string> directories;
    ASSERT_EQ(config->ListWorkDirectories(device, directories, 0), 0);
    ASSERT_EQ(directories.size(), 3u);
    WorkDirectoryInfo full{}, idle{};
    ASSERT_EQ(config->GetWorkDirectoryInfo(device, "/mnt/dvr/sda0", full, 0), 0);
    ASSERT_EQ(config->GetWorkDirectoryInfo(device, "/mnt/dvr/sda1", idle, 0), 0);
    EXPECT_EQ(full.nFreeSpace, 0u);
    EXPECT_EQ(idle.nFreeSpace, idle.nTotalSpace);
    EXPECT_EQ(config->GetWorkDirectoryInfo(device, nullptr, full, 0), QB_ERROR_INVALID_PARAM);

    // Only one interface slot: the first of three interfaces is written.
    QB_NetInterface one{};
    one.dwSize = sizeof one;
    int32_t written = 0;
    ASSERT_EQ(config->GetNetInterfaces(device, 0, &one, 1, written, 0), 0);
    EXPECT_EQ(written, 1);
    EXPECT_STREQ(one.szName, "eth0");
    for (const char* service : {"recordManager", "netApp", "workDirectory"}) ExpectInstancesReleased(service);
    // A directory the device does not know gets no instance, and nothing is asked of it.
    EXPECT_EQ(config->GetWorkDirectoryInfo(device, "/mnt/none", full, 0), -1);
    EXPECT_EQ(Count("workDirectory.getInfo"), 2u);
}

TEST_F(DeviceGettersTest, ProductVersionTextWithoutVendor) {
    LogIn("recorder.json");
    Json::Value args;
    args["profile"]["product_definitions"]["MajorVersion"] = 2;
    args["profile"]["product_definitions"]["MinorVersion"] = 400;
    args["profile"]["product_definitions"]["Revision"] = 0;
    args["profile"]["product_definitions"]["Vendor"] = "";
    args["profile"]["product_definitions"]["OEMVersion"] = 3;
    Emulator().Call("configure", args);
    std::string text;
    ASSERT_EQ(config->GetProductVersionText(device, text, 0), 0);
    EXPECT_EQ(text, "2.400.0");

    // The first definition that fails ends it with -1 and the empty text.
    FailMethod("magicBox.getProductDefinition");
    text = "stale";
    EXPECT_EQ(config->GetProductVersionText(device, text, 0), -1);
    EXPECT_EQ(text, "");
}

TEST_F(DeviceGettersTest, InstancesAreReleasedWhenTheRequestFails) {
    LogIn();
    FailMethod("magicBox.getSerialNo");
    FailMethod("recordManager.getState");
    FailMethod("netApp.getNetInterfaces");
    FailMethod("devAudioEncode.getFormatCaps");
    FailMethod("workDirectory.getInfo");
    std::string serial = "kept";
    EXPECT_EQ(config->GetSerialNo(device, 0, serial, 0), -1);
    EXPECT_EQ(serial, "kept");
    uint8_t recording = 7;
    EXPECT_EQ(config->GetRecordState(device, 0, 0, recording, 0), -1);
    EXPECT_EQ(recording, 7);
    QB_NetInterface item{};
    item.dwSize = sizeof item;
    int32_t written = 5;
    EXPECT_EQ(config->GetNetInterfaces(device, 0, &item, 1, written, 0), -1);
    EXPECT_EQ(written, 5);
    std::vector<AudioEncodeFormat> formats;
    EXPECT_EQ(config->GetAudioEncodeFormats(device, 0, 0, formats, 0), -1);
    WorkDirectoryInfo info{};
    EXPECT_EQ(config->GetWorkDirectoryInfo(device, "/mnt/sd", info, 0), -1);
    for (const char* service : {"magicBox", "recordManager", "netApp", "devAudioEncode", "workDirectory"}) {
        EXPECT_EQ(Count((std::string(service) + ".factory.instance").c_str()), 1u) << service;
        ExpectInstancesReleased(service);
    }
    // An encoder channel the device does not have gives no instance.
    EXPECT_EQ(config->GetAudioEncodeFormats(device, 5, 0, formats, 0), QB_ERROR_NO_INSTANCE);
}

TEST_F(DeviceGettersTest, BadArguments) {
    LogIn();
    std::string text;
    EXPECT_EQ(config->GetSerialNo(nullptr, 0, text, 0), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(config->GetDialInfo(device, 0, nullptr, 0), QB_ERROR_INVALID_PARAM);
    QB_NetInterface item{};
    EXPECT_EQ(config->GetDialInfo(device, 0, &item, 0), QB_ERROR_INVALID_PARAM);
    int32_t written = 0;
    EXPECT_EQ(config->GetNetInterfaces(device, 0, &item, 1, written, 0), QB_ERROR_INVALID_PARAM) << "dwSize 0";
    EXPECT_EQ(config->DestroyNetApp(device, 0), -1);
    EXPECT_EQ(config->CreateNetApp(nullptr, nullptr), QB_ERROR_INVALID_HANDLE);
    // The camera has no disks service and no remote devices method.
    std::vector<RemoteDeviceStatusItem> remote;
    EXPECT_EQ(config->GetRemoteDeviceStatus(device, 0, remote, 0), QB_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(Count("netApp.getRemoteDeviceStatus"), 0u);
    EXPECT_EQ(Count("netApp.factory.instance"), 0u);
}

// A decoder with a face board: the board's lists and the memory each on a faceBoard instance
// made and released for the call, the processors one request each.
TEST_F(DeviceGettersTest, DecoderFaceBoardMemoryAndProcessors) {
    LogIn("decoder.json");
    PowerStateList power{};
    ASSERT_EQ(config->GetPowerState(device, 0, power, 0), 0);
    EXPECT_EQ(power.dwSize, sizeof power);
    ASSERT_EQ(power.nPowerCount, 2);
    EXPECT_EQ(power.stuPowers[0].bSwitchOn, 1);
    EXPECT_EQ(power.stuPowers[0].nCurrentState, QB_POWER_NORMAL);
    EXPECT_EQ(power.stuPowers[1].bSwitchOn, 0);
    EXPECT_EQ(power.stuPowers[1].nCurrentState, QB_POWER_UNDER_CURRENT);
    ASSERT_EQ(power.nBatteryCount, 1);
    EXPECT_EQ(power.stuBatteries[0].nPercent, 80);
    EXPECT_EQ(power.stuBatteries[0].bCharging, 1);
    EXPECT_EQ(power.stuBatteries[0].nExist, QB_BATTERY_EXISTS);
    EXPECT_EQ(power.stuBatteries[0].nState, QB_BATTERY_NORMAL);
    // Every slot carries its item size, so a host copy can step through the arrays.
    EXPECT_EQ(power.stuPowers[15].dwSize, sizeof(QB_PowerSupply));
    EXPECT_EQ(power.stuBatteries[15].dwSize, sizeof(QB_Battery));

    TemperatureList temperatures{};
    ASSERT_EQ(config->GetTemperatures(device, 0, temperatures, 0), 0);
    ASSERT_EQ(temperatures.nCount, 2);
    EXPECT_STREQ(temperatures.stuSensors[0].szName, "Board");
    EXPECT_FLOAT_EQ(temperatures.stuSensors[0].fValue, 38.0f);
    EXPECT_STREQ(temperatures.stuSensors[1].szName, "Main");
    EXPECT_FLOAT_EQ(temperatures.stuSensors[1].fValue, 41.5f);
    EXPECT_EQ(temperatures.stuSensors[7].dwSize, sizeof(QB_TemperatureSensor));

    FanSpeedList fans{};
    ASSERT_EQ(config->GetFanSpeeds(device, 0, fans, 0), 0);
    ASSERT_EQ(fans.nCount, 3);
    EXPECT_STREQ(fans.stuFans[1].szName, "Fan2");
    EXPECT_EQ(fans.stuFans[1].nSpeed, 2100);
    EXPECT_EQ(fans.stuFans[2].nSpeed, 0);

    MemoryInfo memory{};
    ASSERT_EQ(config->GetMemoryInfo(device, 0, memory, 0), 0);
    EXPECT_EQ(memory.dwSize, sizeof memory);
    EXPECT_EQ(memory.nTotal, 2147483648ull);
    EXPECT_EQ(memory.nFree, 1073741824ull);
    // The memory request goes to the face board instance made for it.
    const auto sent = Sent();
    const auto memoryRequest = std::find_if(sent.begin(), sent.end(),
                                            [](const Json::Value& m) { return m["method"] == "magicBox.getMemoryInfo"; });
    ASSERT_NE(memoryRequest, sent.end());
    EXPECT_NE((*memoryRequest)["object"].asUInt(), 0u);
    EXPECT_EQ(Count("faceBoard.factory.instance"), 4u);
    ExpectInstancesReleased("faceBoard");

    CpuUsageList cpus{};
    ASSERT_EQ(config->GetCpuUsage(device, cpus, 0), 0);
    EXPECT_EQ(cpus.dwSize, sizeof cpus);
    ASSERT_EQ(cpus.nCount, 2);
    EXPECT_EQ(cpus.stuCpus[0].nUsage, 12);
    EXPECT_EQ(cpus.stuCpus[1].nUsage, 40);
    EXPECT_EQ(cpus.stuCpus[2].nUsage, 0);
    EXPECT_EQ(cpus.stuCpus[7].dwSize, sizeof(CpuUsageItem));

    // A caller's instance is used as it is and left alone.
    ASSERT_EQ(config->GetFanSpeeds(device, 4242, fans, 0), 0);
    EXPECT_EQ(Sent().back()["object"], 4242);
    EXPECT_EQ(Count("faceBoard.factory.instance"), 4u);
    EXPECT_EQ(Count("faceBoard.destroy"), 4u);
}

// Longer lists than the records hold are cut to their sizes; a name longer than its field keeps
// whole characters only.
TEST_F(DeviceGettersTest, FaceBoardListsAndNamesAreCutToTheRecords) {
    Json::Value decoder = Profile("decoder.json");
    Json::Value& board = decoder["matrix"]["face_board"];
    // 62 ASCII bytes and a two-byte character: 64 bytes, one more than the field holds.
    const std::string longName = std::string(62, 'a') + "\xc3\xbc";
    board["temperature"] = Json::Value(Json::objectValue);
    board["temperature"][longName] = 70;
    for (int i = 0; i < 11; ++i) board["temperature"]["t" + std::to_string(i)] = i;
    board["power"] = Json::Value(Json::arrayValue);
    board["battery"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 20; ++i) {
        Json::Value supply;
        supply["Switch"] = "On";
        supply["CurrentState"] = "Normal";
        board["power"].append(supply);
        Json::Value battery;
        battery["Percent"] = i;
        board["battery"].append(battery);
    }
    decoder["system"]["cpu_usage"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 12; ++i) decoder["system"]["cpu_usage"].append(i + 1);
    Json::Value args;
    args["profile"] = decoder;
    Emulator().Call("configure", args);
    LogIn();

    TemperatureList temperatures{};
    ASSERT_EQ(config->GetTemperatures(device, 0, temperatures, 0), 0);
    EXPECT_EQ(temperatures.nCount, 8);
    EXPECT_EQ(temperatures.stuSensors[0].szName, std::string(62, 'a'));
    EXPECT_EQ(temperatures.stuSensors[0].szName[63], '\0');
    PowerStateList power{};
    ASSERT_EQ(config->GetPowerState(device, 0, power, 0), 0);
    EXPECT_EQ(power.nPowerCount, 16);
    EXPECT_EQ(power.nBatteryCount, 16);
    EXPECT_EQ(power.stuBatteries[15].nPercent, 15);
    CpuUsageList cpus{};
    ASSERT_EQ(config->GetCpuUsage(device, cpus, 0), 0);
    EXPECT_EQ(cpus.nCount, 8);
    EXPECT_EQ(cpus.stuCpus[7].nUsage, 8);
    EXPECT_EQ(Count("magicBox.getCPUUsage"), 8u);
}

// A failing request leaves the caller's record as it was and still releases the instance; a
// device without the method or without a face board gets nothing of the request.
TEST_F(DeviceGettersTest, FaceBoardFailuresAndMissingMethods) {
    LogIn("decoder.json");
    FailMethod("faceBoard.getTemperature");
    FailMethod("magicBox.getCPUCount");
    TemperatureList temperatures{};
    temperatures.nCount = 77;
    EXPECT_EQ(config->GetTemperatures(device, 0, temperatures, 0), -1);
    EXPECT_EQ(temperatures.nCount, 77);
    CpuUsageList cpus{};
    cpus.nCount = 77;
    EXPECT_EQ(config->GetCpuUsage(device, cpus, 0), -1);
    EXPECT_EQ(cpus.nCount, 77);
    EXPECT_EQ(Count("magicBox.getCPUUsage"), 0u);
    ExpectInstancesReleased("faceBoard");
    EXPECT_EQ(Count("faceBoard.destroy"), 1u);
    QB_Logout(handle);
    handle = nullptr;

    // The camera lists none of the face board's methods and has no face board to make.
    LogIn("ipcamera.json");
    PowerStateList power{};
    FanSpeedList fans{};
    QB_RedundantPowerStateList redundant{};
    EXPECT_EQ(config->GetPowerState(device, 0, power, 0), QB_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(config->GetTemperatures(device, 0, temperatures, 0), QB_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(config->GetFanSpeeds(device, 0, fans, 0), QB_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(config->GetRedundantPowerState(device, redundant, 0), QB_ERROR_NOT_SUPPORTED);
    RecordHoliday holiday{};
    holiday.dwSize = sizeof holiday;
    EXPECT_EQ(config->GetAccessRecord(device, holiday, 0), QB_ERROR_NOT_SUPPORTED);
    int32_t total = -1;
    EXPECT_EQ(config->GetCodeIDCount(device, 0, total, 0), QB_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(total, -1);
    // Only the services' method lists were asked for.
    for (const Json::Value& m : Sent()) {
        const std::string method = m["method"].asString();
        if (method.size() > 11 && method.compare(method.size() - 11, 11, ".listMethod") == 0) continue;
        EXPECT_TRUE(method.rfind("faceBoard.", 0) != 0 && method.rfind("redundantPower.", 0) != 0 &&
                    method.rfind("RecordUpdater.", 0) != 0 && method.rfind("LowRateWPAN.", 0) != 0)
            << method;
    }
    // The memory method is listed, but there is no face board to ask it on.
    MemoryInfo memory{};
    EXPECT_NE(config->GetMemoryInfo(device, 0, memory, 0), 0);
    EXPECT_EQ(memory.dwSize, 0u);
    EXPECT_EQ(Count("magicBox.getMemoryInfo"), 0u);
    EXPECT_EQ(config->GetPowerState(nullptr, 0, power, 0), QB_ERROR_INVALID_HANDLE);
}

TEST_F(DeviceGettersTest, RecorderRedundantPower) {
    LogIn("recorder.json");
    QB_RedundantPowerStateList state{};
    ASSERT_EQ(config->GetRedundantPowerState(device, state, 0), 0);
    EXPECT_EQ(state.dwSize, sizeof state);
    ASSERT_EQ(state.nCount, 3);
    EXPECT_EQ(state.nStates[0], 1);
    EXPECT_EQ(state.nStates[1], 3);
    EXPECT_EQ(state.nStates[2], 2);

    // An answer without the state list cannot be decoded; the record stays as it was.
    Json::Value args;
    args["method"] = "redundantPower.getState";
    args["params"]["state"] = "On";
    Emulator().Call("set_answer", args);
    QB_RedundantPowerStateList kept{};
    EXPECT_EQ(config->GetRedundantPowerState(device, kept, 0), QB_ERROR_DECODE_ANSWER);
    EXPECT_EQ(kept.nCount, 0);
    EXPECT_EQ(kept.dwSize, 0u);
}

// The access records of a door station, one by its record number on an updater made and
// released for the call; the card with fingerprint templates takes them from the binary part.
TEST_F(DeviceGettersTest, DoorStationAccessRecords) {
    LogIn("doorstation.json");
    uint8_t templates[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    RecordAccessControlCard card{};
    card.dwSize = sizeof card;
    card.Fingerprint.dwSize = sizeof(FingerprintPacket);
    std::snprintf(card.CardNo, sizeof card.CardNo, "%s", "C-1001");
    std::snprintf(card.CardName, sizeof card.CardName, "%s", "Jos\xc3\xa9");
    card.DoorCount = 1;
    card.FingerprintExtended = 1;
    card.Extended.Length = 4;
    card.Extended.Count = 2;
    card.Extended.data = templates;
    card.Extended.bufferSize = sizeof templates;
    RecordOperationParam operation{sizeof operation, RECORD_TYPE_ACCESS_CONTROL_CARD, &card,
                                   static_cast<int32_t>(sizeof card)};
    ControlDeviceInput input{sizeof input, RECORD_OPERATION_INSERT_EX, &operation};
    ControlDeviceOutput output{};
    output.dwSize = sizeof output;
    ASSERT_EQ(QB_ControlDevice(handle, reinterpret_cast<const QB_ControlTypeParam*>(&input), &output, 0), 1)
        << std::hex << QB_GetLastError();
    ASSERT_GT(output.RecNo, 0);

    RecordAccessControlCard read{};
    read.dwSize = sizeof read;
    read.RecNo = output.RecNo;
    ASSERT_EQ(config->GetAccessRecord(device, read, 0), 0);
    EXPECT_STREQ(read.CardNo, "C-1001");
    EXPECT_STREQ(read.CardName, "Jos\xc3\xa9");
    EXPECT_EQ(read.DoorCount, 1);

    uint8_t received[16] = {};
    RecordAccessControlCard withTemplates{};
    withTemplates.dwSize = sizeof withTemplates;
    withTemplates.RecNo = output.RecNo;
    withTemplates.FingerprintExtended = 1;
    withTemplates.Extended.data = received;
    withTemplates.Extended.bufferSize = sizeof received;
    ASSERT_EQ(config->GetAccessCardEx(device, withTemplates, 0), 0);
    EXPECT_EQ(withTemplates.Extended.dataLength, 8);
    EXPECT_EQ(std::memcmp(received, templates, sizeof templates), 0);
    EXPECT_EQ(received[8], 0);

    // A record number the device does not have fails and leaves the record as it was.
    RecordHoliday holiday{};
    holiday.dwSize = sizeof holiday;
    holiday.RecNo = 999;
    std::snprintf(holiday.HolidayNo, sizeof holiday.HolidayNo, "%s", "kept");
    EXPECT_EQ(config->GetAccessRecord(device, holiday, 0), -1);
    EXPECT_STREQ(holiday.HolidayNo, "kept");

    // A name longer than the card's field keeps whole characters only.
    Json::Value args;
    args["method"] = "RecordUpdater.get";
    args["params"]["record"]["CardNo"] = "C-1001";
    args["params"]["record"]["CardName"] = std::string(62, 'n') + "\xe2\x82\xac";
    Emulator().Call("set_answer", args);
    ASSERT_EQ(config->GetAccessRecord(device, read, 0), 0);
    EXPECT_EQ(std::string(read.CardName), std::string(62, 'n'));
    ExpectInstancesReleased("RecordUpdater");
    EXPECT_EQ(Count("RecordUpdater.factory.instance"), 5u);  // the insert's and the four reads'
}

// The coded wireless peripherals of an alarm host, counted and listed page by page into a host
// array whose items are larger than the library's own.
TEST_F(DeviceGettersTest, AlarmHostWirelessPeripherals) {
    Json::Value host = Profile("alarmhost.json");
    host["probe"] = "redirect";  // the shared emulator logs in through its login port
    for (int i = 0; i < 3; ++i) {
        Json::Value entry;
        entry["ID"] = 10 + i;
        entry["IDH"] = 1;
        entry["Type"] = "Defence";
        entry["Enable"] = true;
        entry["SN"] = "SN" + std::to_string(i);
        entry["Name"] = i == 2 ? std::string(63, 'n') + "\xc3\xa9" : "Zone " + std::to_string(i);
        host["wpan"].append(entry);
    }
    Json::Value args;
    args["profile"] = host;
    Emulator().Call("configure", args);
    LogIn();

    int32_t total = -1;
    ASSERT_EQ(config->GetCodeIDCount(device, 0, total, 0), 0);
    EXPECT_EQ(total, 3);

    struct WideItem {
        QB_WPANDeviceInfo info;
        uint8_t guard[16];
    };
    WideItem slots[3];
    std::memset(slots, 0xA5, sizeof slots);
    for (WideItem& slot : slots) slot.info.dwSize = sizeof(WideItem);
    LowRateWPANCodeIDListQuery query{sizeof query, 1, 2, 0, &slots[0].info};
    ASSERT_EQ(config->GetCodeIDList(device, 0, query, 0), 0);
    ASSERT_EQ(query.nReturned, 2);
    EXPECT_EQ(slots[0].info.nID, (uint64_t{1} << 32) | 11);
    EXPECT_STREQ(slots[0].info.szName, "Zone 1");
    EXPECT_STREQ(slots[0].info.szSN, "SN1");
    EXPECT_EQ(slots[0].info.bEnable, 1);
    EXPECT_EQ(slots[1].info.szName, std::string(63, 'n'));  // the last character did not fit whole
    EXPECT_EQ(slots[1].info.dwSize, sizeof(WideItem));
    for (const WideItem& slot : slots)
        for (uint8_t byte : slot.guard) ASSERT_EQ(byte, 0xA5);
    EXPECT_EQ(slots[2].info.szName[0], static_cast<char>(0xA5));  // past the number wanted

    // An item array that is not there is refused before anything is sent.
    const size_t before = Count("LowRateWPAN.getCodeIDList");
    LowRateWPANCodeIDListQuery none{sizeof none, 0, 2, 0, nullptr};
    EXPECT_EQ(config->GetCodeIDList(device, 0, none, 0), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(Count("LowRateWPAN.getCodeIDList"), before);
    EXPECT_EQ(Count("LowRateWPAN.factory.instance"), 2u);

    // The same through the state query, types 31 and 32; their returned length is 0.
    QB_WPANCodeIDCount count{sizeof count, 0};
    QB_QueryStateParam type{sizeof(QB_QueryStateParam), QB_STATE_WPAN_COUNT, nullptr};
    QB_QueryStateResult state{sizeof state, &count, sizeof count, -1};
    ASSERT_EQ(QB_QueryState(handle, &type, &state, 0), 1) << std::hex << QB_GetLastError();
    EXPECT_EQ(count.nTotal, 3);
    EXPECT_EQ(state.nReturnedLength, 0);
    QB_WPANDeviceInfo items[3]{};
    for (QB_WPANDeviceInfo& item : items) item.dwSize = sizeof item;
    QB_WPANCodeIDList list{sizeof list, 0, 5, -1, items};
    type.nType = QB_STATE_WPAN_LIST;
    state.pBuffer = &list;
    state.nBufferSize = sizeof list;
    ASSERT_EQ(QB_QueryState(handle, &type, &state, 0), 1) << std::hex << QB_GetLastError();
    EXPECT_EQ(list.nReturned, 3);
    EXPECT_EQ(list.pInfos, items);
    EXPECT_EQ(items[2].nID, (uint64_t{1} << 32) | 12);
    list.pInfos = nullptr;
    EXPECT_EQ(QB_QueryState(handle, &type, &state, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    ExpectInstancesReleased("LowRateWPAN");
}

}  // namespace

