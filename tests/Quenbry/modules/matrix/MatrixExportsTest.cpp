// The matrix exports end to end against the emulated video decoder over real TCP: base
// information, split modes and sources, video outputs, status, the remote tables (also changed
// from two threads at once), monitor wall and spliced screens.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Quenbry/modules/matrix/MatrixRecords.h"
#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/DeviceEmulator.h"

namespace {

using testsupport::DeviceEmulator;

// Built once from the decoder profile, in the same way the recorder tests build theirs.
DeviceEmulator& Decoder() {
    static DeviceEmulator emulator([] {
        DeviceEmulator::Options options;
        const char* source = std::getenv("QB_SOURCE_DIR");
        options.profile = std::string(source ? source : ".") + "/tests/peers/devsim/profiles/decoder.json";
        return options;
    }());
    return emulator;
}

class MatrixExportsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }

    void SetUp() override {
        Decoder().Reset();
        login = testsupport::LoginAsAdmin(Decoder().Port(), false);
        ASSERT_NE(login, nullptr);
    }
    void TearDown() override {
        if (login) QB_Logout(login);
    }

    // Scans the emulator's record of received messages and counts those with exactly this method
    // name.
    static int Count(const char* method) {
        const Json::Value record = Decoder().Call("record");
        return static_cast<int>(std::count_if(record["messages"].begin(), record["messages"].end(),
                                              [&](const Json::Value& m) { return m["method"] == method; }));
    }
    // Every instance made is released: the releases are not waited for, so wait for them here.
    static void ExpectReleased(const char* service) {
        // Waits for as many destroy messages as factory.instance messages seen so far. On failure
        // it reports the service and how many instances were made.
        const int made = Count((std::string(service) + ".factory.instance").c_str());
        Json::Value args;
        args["method"] = std::string(service) + ".destroy";
        args["count"] = made;
        EXPECT_TRUE(Decoder().Command("wait", args)["ok"].asBool()) << service << ": " << made << " made";
    }
    static Json::Value State() { return Decoder().Call("state"); }

    QB_HANDLE login = nullptr;
};

TEST_F(MatrixExportsTest, BaseInformationOfTheTwoCardDecoder) {
    // The query fills the block owned by info.
    auto info = SizedMatrixBaseInfo(0xA5);
    QB_MatrixBaseInfoQuery query{sizeof query};
    ASSERT_EQ(QB_MTX_QueryBaseInfo(login, &query, info.get()), 1) << std::hex << QB_GetLastError();
    // Pins the size of QB_MatrixBaseInfo, so any change to its layout shows up here.
    EXPECT_EQ(sizeof(QB_MatrixBaseInfo), 93660u);

    // The first card (inputs) numbers from 32, the second (outputs) from 64.
    ASSERT_EQ(info->stuInputs.nCount, 8);
    // Input channels 32 to 39.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(info->stuInputs.stuItems[i].nChannel, 32 + i);
    // Slots past the reported count are left zeroed.
    EXPECT_EQ(info->stuInputs.stuItems[8].nChannel, 0) << "the rest of the list is zero";
    ASSERT_EQ(info->stuOutputs.nCount, 4);
    // Output channels 64 to 67.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(info->stuOutputs.stuItems[i].nChannel, 64 + i);
    const QB_MatrixOutputItem& first = info->stuOutputs.stuItems[0];
    EXPECT_EQ(first.nSplitModeCount, 4);
    // The last of this output's four split modes.
    EXPECT_EQ(first.nSplitModes[3], QB_SPLIT_16);
    EXPECT_EQ(first.nDisplaySources, 16);
    const QB_MatrixOutputItem& many = info->stuOutputs.stuItems[1];
    EXPECT_EQ(many.nSplitModeCount, 20);
    EXPECT_EQ(many.nSplitModes[13], QB_SPLIT_PIP1);
    EXPECT_EQ(many.nSplitModes[19], QB_SPLIT_4);
    // Remote decode channels follow the device's 8 own inputs.
    ASSERT_EQ(info->stuRemoteDecodes.nCount, 16);
    // Sixteen remote decode channels numbered from 8, after the device's own inputs 0–7, so the
    // last is 8 + 15 = 23.
    EXPECT_EQ(info->stuRemoteDecodes.stuItems[0].nChannel, 8);
    EXPECT_EQ(info->stuRemoteDecodes.stuItems[15].nChannel, 23);
    // One split instance per output: four outputs, four instances.
    EXPECT_EQ(Count("split.factory.instance"), 4);
    ExpectReleased("split");

    int32_t cards = 0;
    ASSERT_EQ(QB_MTX_GetCardCount(login, &cards), 1);
    EXPECT_EQ(cards, 2);
    // With two cards, valid indexes are 0 and 1. Card 1 is the output card, and index 2 fails with
    // -1 below.
    QB_MatrixCardQuery cardQuery{sizeof cardQuery, 1};
    QB_MatrixCardInfo card{};
    card.dwSize = sizeof card;
    ASSERT_EQ(QB_MTX_QueryCardInfo(login, &cardQuery, &card), 1);
    // The card's type is a combination of flags, compared with both bits set.
    EXPECT_EQ(card.nType, QB_MATRIX_CARD_OUTPUT | QB_MATRIX_CARD_DECODE);
    EXPECT_STREQ(card.szInterface, "DVI");
    cardQuery.nCard = 2;
    EXPECT_EQ(QB_MTX_QueryCardInfo(login, &cardQuery, &card), 0);
    EXPECT_EQ(QB_GetLastError(), -1);
}

TEST_F(MatrixExportsTest, SplitModeAndSourcesRoundTrip) {
    // Sets output 64 to the nine-window mode.
    QB_SetSplitModeParam set{sizeof set, 64, QB_SPLIT_9, 0};
    QB_SplitModeInfo unused{sizeof unused, 0, 0};
    ASSERT_EQ(QB_MTX_SetSplitMode(login, &set, &unused), 1) << std::hex << QB_GetLastError();
    QB_SplitModeQuery query{sizeof query, 64};
    QB_SplitModeInfo mode{sizeof mode, 0, 0};
    ASSERT_EQ(QB_MTX_GetSplitMode(login, &query, &mode), 1);
    EXPECT_EQ(mode.nMode, QB_SPLIT_9);
    set.nMode = 3;  // no such mode: the device refuses the empty word
    EXPECT_EQ(QB_MTX_SetSplitMode(login, &set, &unused), 0);

    QB_SetSplitSourceParam source{};
    source.dwSize = sizeof source;
    // Window 3 of output 64 is given a remote source.
    source.nChannel = 64;
    source.nWindow = 3;
    QB_RemoteChannelInfo& s = source.stuSource;
    s.dwSize = sizeof s;
    s.bEnable = 1;
    std::strcpy(s.szAddress, "10.0.0.21");
    s.nPort = 37777;
    s.nRemoteChannel = 2;
    std::strcpy(s.szUserName, "viewer");
    std::strcpy(s.szPassword, "lobby-pw");
    ASSERT_EQ(QB_MTX_SetSplitSource(login, &source, nullptr), 1) << std::hex << QB_GetLastError();
    // One saveSources follows the change, and the emulator marks the output's sources as saved.
    EXPECT_EQ(Count("split.saveSources"), 1);
    EXPECT_TRUE(State()["matrix"]["outputs"]["64"]["saved"].asBool());

    // Read back: the device names the window's device by its id, found in the remote devices.
    QB_SplitSourceQuery sourceQuery{sizeof sourceQuery, 64, 3};
    QB_SplitSourceInfo back{};
    back.dwSize = sizeof back;
    back.stuSource.dwSize = sizeof back.stuSource;
    ASSERT_EQ(QB_MTX_GetSplitSource(login, &sourceQuery, &back), 1) << std::hex << QB_GetLastError();
    EXPECT_EQ(back.stuSource.bEnable, 1);
    EXPECT_STREQ(back.stuSource.szAddress, "10.0.0.21");
    EXPECT_STREQ(back.stuSource.szPassword, "lobby-pw");
    EXPECT_EQ(back.stuSource.nRemoteChannel, 2);
    EXPECT_EQ(back.stuSource.nPort, 37777);

    // Window 0 shows the device's own input 1; window 2 the remote channel 9 (table entry 1).
    sourceQuery.nWindow = 0;
    ASSERT_EQ(QB_MTX_GetSplitSource(login, &sourceQuery, &back), 1);
    EXPECT_STREQ(back.stuSource.szAddress, "127.0.0.1");
    EXPECT_STREQ(back.stuSource.szUserName, "admin");
    EXPECT_EQ(back.stuSource.nProtocolType, 2);
    EXPECT_EQ(back.stuSource.nVideoInputChannels, 8);
    // Remote channels are numbered from 8, so channel 9 is table entry 9 − 8 = 1. The channel is
    // reported as 0.
    sourceQuery.nWindow = 2;
    ASSERT_EQ(QB_MTX_GetSplitSource(login, &sourceQuery, &back), 1);
    EXPECT_STREQ(back.stuSource.szAddress, "10.0.0.22");
    EXPECT_EQ(back.stuSource.nRemoteChannel, 0);
    ExpectReleased("split");
}

TEST_F(MatrixExportsTest, AFailedSplitCallReleasesItsInstance) {
    Json::Value args;
    // Makes the device answer getMode with an error. The call fails, but the one instance made for
    // it must still be released.
    args["method"] = "split.getMode";
    args["mode"] = "error";
    args["code"] = 268435458;
    Decoder().Call("set_answer", args);
    QB_SplitModeQuery query{sizeof(QB_SplitModeQuery), 65};
    QB_SplitModeInfo mode{sizeof mode, 0, 0};
    EXPECT_EQ(QB_MTX_GetSplitMode(login, &query, &mode), 0);
    EXPECT_EQ(Count("split.factory.instance"), 1);
    ExpectReleased("split");
}

TEST_F(MatrixExportsTest, RemoteChannelPastTheEndAppendsEmptyEntries) {
    QB_SetRemoteChannelParam set{};
    set.dwSize = sizeof set;
    // The table holds two entries, so setting index 5 pads indexes 2, 3 and 4 with empty disabled
    // entries, giving six in all.
    set.nChannel = 5;
    set.stuInfo.dwSize = sizeof set.stuInfo;
    set.stuInfo.bEnable = 1;
    std::strcpy(set.stuInfo.szAddress, "10.0.0.30");
    set.stuInfo.nPort = 80;
    set.stuInfo.nRemoteChannel = 1;
    // Definition 1 is stored on the remote device as "High".
    set.stuInfo.nDefinition = 1;
    ASSERT_EQ(QB_MTX_SetRemoteChannel(login, &set, nullptr), 1) << std::hex << QB_GetLastError();
    const Json::Value config = State()["config"];
    const Json::Value channels = config["RemoteChannel"];
    ASSERT_EQ(channels.size(), 6u);
    for (Json::ArrayIndex i = 2; i < 5; ++i) {
        EXPECT_EQ(channels[i]["Device"], "") << i;
        EXPECT_EQ(channels[i]["Enable"], false) << i;
        EXPECT_EQ(channels[i]["Channel"], 0) << i;
    }
    // The remote device is keyed by address and port joined with a colon.
    EXPECT_EQ(channels[5]["Device"], "10.0.0.30:80");
    EXPECT_EQ(config["RemoteDevice"]["10.0.0.30:80"]["Definition"], "High");
    EXPECT_EQ(config["RemoteChannel"][0]["Device"], "10.0.0.21:37777") << "earlier entries stay";

    QB_RemoteChannelQuery query{sizeof query, 5};
    QB_RemoteChannelInfo info{};
    info.dwSize = sizeof info;
    ASSERT_EQ(QB_MTX_GetRemoteChannel(login, &query, &info), 1);
    EXPECT_STREQ(info.szAddress, "10.0.0.30");
    EXPECT_EQ(info.nRemoteChannel, 1);
    query.nChannel = 3;
    // Entry 3 is one of the padding entries with no device, so reading it fails with -1.
    EXPECT_EQ(QB_MTX_GetRemoteChannel(login, &query, &info), 0);
    EXPECT_EQ(QB_GetLastError(), -1);
}

TEST_F(MatrixExportsTest, TwoThreadsChangingTwoRemoteDevicesKeepBothChanges) {
    // Slow reads widen the window in which unserialised changes would overlap.
    Json::Value fault;
    fault["kind"] = "delay";
    fault["on"] = "configManager.getConfig";
    fault["ms"] = 30;
    Decoder().Call("fault", fault);
    // Each thread sets its own table index, both past the two existing entries. Both devices and
    // both entries must be present after the joins.
    auto change = [this](const char* address, int32_t index) {
        QB_SetRemoteChannelParam set{};
        set.dwSize = sizeof set;
        set.nChannel = index;
        set.stuInfo.dwSize = sizeof set.stuInfo;
        set.stuInfo.bEnable = 1;
        std::strcpy(set.stuInfo.szAddress, address);
        set.stuInfo.nPort = 554;
        EXPECT_EQ(QB_MTX_SetRemoteChannel(login, &set, nullptr), 1) << address;
    };
    std::thread a(change, "10.0.1.1", 2);
    std::thread b(change, "10.0.1.2", 3);
    a.join();
    b.join();
    const Json::Value config = State()["config"];
    EXPECT_TRUE(config["RemoteDevice"].isMember("10.0.1.1:554"));
    EXPECT_TRUE(config["RemoteDevice"].isMember("10.0.1.2:554"));
    EXPECT_EQ(config["RemoteChannel"][2]["Device"], "10.0.1.1:554");
    EXPECT_EQ(config["RemoteChannel"][3]["Device"], "10.0.1.2:554");
}

TEST_F(MatrixExportsTest, StatusWithTheFaceBoardSensors) {
    // The -1 values show which slots the call left untouched: two CPU usages come back into room
    // for four.
    int32_t usages[4] = {-1, -1, -1, -1};
    QB_MatrixFanSpeedItem fans[2]{};
    QB_MatrixTemperatureItem temperatures[4]{};
    QB_MatrixStatusInfo status{};
    status.dwSize = sizeof status;
    status.stuMemory.dwSize = sizeof status.stuMemory;
    status.stuCpu = {sizeof(QB_MatrixCpuStatus), 0, usages, 4, 0};
    status.stuFans = {sizeof(QB_MatrixFanStatus), 0, fans, 2, 0};
    status.stuTemperatures = {sizeof(QB_MatrixTemperatureStatus), 0, temperatures, 4, 0};
    status.stuPower.dwSize = sizeof status.stuPower;
    status.stuNet.dwSize = sizeof status.stuNet;
    // Each list hands the call a caller array and its capacity. Memory and power are plain
    // structs.
    EXPECT_EQ(QB_MTX_QueryStatusInfo(login, 0, &status), 1);
    EXPECT_EQ(status.stuMemory.bValid, 1);
    EXPECT_EQ(status.stuMemory.nFree, 1073741824u);
    EXPECT_EQ(status.stuCpu.bValid, 1);
    EXPECT_EQ(status.stuCpu.nReturned, 2);
    EXPECT_EQ(usages[1], 40);
    EXPECT_EQ(usages[2], -1);
    EXPECT_EQ(status.stuFans.bValid, 1);
    EXPECT_EQ(status.stuFans.nReturned, 2) << "three fans, room for two";
    EXPECT_STREQ(fans[0].szName, "Fan1");
    EXPECT_EQ(fans[1].nSpeed, 2100);
    // The fans array was zeroed, so the size 40 in the second item was written by the call.
    EXPECT_EQ(fans[1].dwSize, 40u);
    EXPECT_EQ(status.stuTemperatures.nReturned, 2);
    EXPECT_STREQ(temperatures[0].szName, "Board");
    EXPECT_FLOAT_EQ(temperatures[1].fValue, 41.5f);
    EXPECT_EQ(status.stuPower.bValid, 1);
    EXPECT_EQ(status.stuPower.nStates[0], 1);
    EXPECT_EQ(status.stuPower.nStates[1], 0);
    // The network part comes back not valid while the others are valid.
    EXPECT_EQ(status.stuNet.bValid, 0);
    ExpectReleased("faceBoard");
}

TEST_F(MatrixExportsTest, VideoOutputSettingsGoInOrder) {
    QB_VideoOutputChannelQuery query{sizeof query, 66};
    QB_VideoOutputCaps caps{sizeof caps, 0, 0, 0, 0};
    // Output 66 allows its colour to be set and has two layers.
    ASSERT_EQ(QB_MTX_GetVideoOutputCaps(login, &query, &caps), 1);
    EXPECT_EQ(caps.bSetColor, 1);
    EXPECT_EQ(caps.nLayers, 2);

    const QB_VideoOutputColor color{sizeof(QB_VideoOutputColor), 50, 40, 30, 20};
    const QB_VideoOutputSize size{sizeof(QB_VideoOutputSize), 1920, 1080};
    const QB_MonitorWallRect rect{sizeof(QB_MonitorWallRect), 0, 0, 960, 540};
    const QB_VideoOutputLayoutParam layout{sizeof(QB_VideoOutputLayoutParam), 1, 1, &rect, &rect, 2};
    // The unused parts are passed as null and are not sent: the stored settings have no margin
    // entry.
    const QB_VideoOutputSetting setting{sizeof setting, 66, nullptr, &color, nullptr, &size, QB_VIDEO_OUTPUT_DVI, &layout};
    QB_VideoOutputSettingResult result{sizeof result};
    ASSERT_EQ(QB_MTX_SetVideoOutput(login, &setting, &result), 1) << std::hex << QB_GetLastError();
    const Json::Value settings = State()["matrix"]["outputs"]["66"]["settings"];
    EXPECT_EQ(settings["color"]["birghtness"], 50);
    // The stored size is the 1920 × 1080 pair, width first.
    EXPECT_EQ(settings["size"]["size"][0], 1920);
    EXPECT_EQ(settings["adapter"]["adapter"], "DVI");
    // dest[2] is the rectangle's right edge, 960.
    EXPECT_EQ(settings["layout"]["dest"][2], 960);
    EXPECT_FALSE(settings.isMember("margin"));
    ExpectReleased("devVideoOutput");
}

TEST_F(MatrixExportsTest, MonitorWallAndSpliceScreens) {
    // Two blocks with two output slots each, all owned by the test and linked to the wall through
    // pointers and capacities.
    QB_MonitorWallOutput outputs[2][2]{};
    QB_MonitorWallBlock blocks[2]{};
    for (int j = 0; j < 2; ++j) {
        for (auto& o : outputs[j]) o.dwSize = sizeof o;
        blocks[j].dwSize = sizeof blocks[j];
        blocks[j].pOutputs = outputs[j];
        blocks[j].nOutputCapacity = 2;
    }
    QB_MonitorWallRecord wall{};
    wall.dwSize = sizeof wall;
    wall.pBlocks = blocks;
    wall.nBlockCapacity = 2;
    // Room for one wall.
    QB_MonitorWallList walls{sizeof walls, &wall, 1, 0};
    QB_MonitorWallQuery wallQuery{sizeof wallQuery};
    ASSERT_EQ(QB_MTX_GetMonitorWall(login, &wallQuery, &walls), 1);
    EXPECT_EQ(walls.nReturned, 1);
    EXPECT_STREQ(wall.szName, "Hall");
    EXPECT_EQ(wall.nBlockCount, 2);
    // The second block's second output is channel 67, the last output.
    EXPECT_EQ(outputs[1][1].nChannel, 67);

    std::strcpy(wall.szName, "Hall-2");
    // nApplyResult starts at 9, so the 0 read back shows the call wrote it.
    QB_ConfigApplyResult applied{sizeof applied, 9};
    ASSERT_EQ(QB_MTX_SetMonitorWall(login, &walls, &applied), 1);
    EXPECT_EQ(applied.nApplyResult, 0u);
    EXPECT_EQ(State()["config"]["MonitorWall"][0]["Name"], "Hall-2");
    // The first output of the first block is stored with the device "Local".
    EXPECT_EQ(State()["config"]["MonitorWall"][0]["Blocks"][0]["VideoOutputs"][0]["Device"], "Local");

    // Three screen slots, of which the device fills two.
    QB_VideoOutputCompositeRecord screens[3]{};
    for (auto& s : screens) {
        s.dwSize = sizeof s;
        s.stuRect.dwSize = sizeof s.stuRect;
    }
    QB_SpliceScreenList list{sizeof list, screens, 3, 0};
    QB_SpliceScreenQuery query{sizeof query};
    ASSERT_EQ(QB_MTX_GetSpliceScreen(login, &query, &list), 1);
    EXPECT_EQ(list.nReturned, 2);
    EXPECT_STREQ(screens[1].szName, "Bottom");
    EXPECT_EQ(screens[1].stuRect.nBottom, 8192);
    // Lowering the capacity to 1 makes the set send only the first screen, so one composite
    // remains on the device.
    list.nCapacity = 1;
    ASSERT_EQ(QB_MTX_SetSpliceScreen(login, &list, &applied), 1);
    EXPECT_EQ(State()["config"]["VideoOutputComposite"].size(), 1u);
    // Without a result pointer the set is refused as an invalid parameter.
    EXPECT_EQ(QB_MTX_SetSpliceScreen(login, &list, nullptr), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
}

}  // namespace
