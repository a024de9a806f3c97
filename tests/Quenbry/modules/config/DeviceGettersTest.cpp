// The configuration module's device getters against the emulator over real TCP: an IP camera
// (the default profile) and a recorder (its profile loaded into the same emulator).
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/Manager.h"
#include "device/DeviceFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "quenbry/quenbry.h"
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
            std::ifstream file(std::string(DEVSIM_PROFILE_DIR) + "/" + profile);
            Json::Value members;
            ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), file, &members, nullptr));
            Json::Value args;
            args["profile"] = members;
            Emulator().Call("configure", args);
        }
        QB_DeviceLoginParam param{};
        param.dwSize = sizeof(param);
        param.szAddress = "127.0.0.1";
        param.nPort = Emulator().Port();
        param.szUserName = "admin";
        param.szPassword = "admin123";
        QB_DeviceLoginResult result{};
        result.dwSize = sizeof(result);
        handle = QB_Login(&param, &result);
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(GetManager().DeviceModule()->Registry()->CheckDevice(handle, 0, &device), 0);
        config = static_cast<CConfigFunMdl*>(GetManager().Module(kSlotConfig));
        messagesBefore = Emulator().Call("record")["messages"].size();
    }

    // The messages the device received since the login: method and object.
    std::vector<Json::Value> Sent() {
        std::vector<Json::Value> sent;
        const Json::Value all = Emulator().Call("record")["messages"];
        for (Json::ArrayIndex i = messagesBefore; i < all.size(); ++i) sent.push_back(all[i]["json"]);
        return sent;
    }
    size_t Count(const char* method) {
        const auto sent = Sent();
        return std::count_if(sent.begin(), sent.end(), [&](const Json::Value& m) { return m["method"] == method; });
    }
    // Every instance made since the login was destroyed again.
    void ExpectInstancesReleased(const char* service) {
        std::vector<uint32_t> made, destroyed;
        const Json::Value all = Emulator().Call("record")["messages"];
        for (Json::ArrayIndex i = messagesBefore; i < all.size(); ++i) {
            const Json::Value& m = all[i]["json"];
            if (m["method"] == std::string(service) + ".destroy") destroyed.push_back(m["object"].asUInt());
        }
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

}  // namespace
