// The encode configuration job end to end.
#include "Main/batch/BatchEngineFixture.h"

namespace {

using namespace batch_engine_test;

// Device 2 becomes a four-channel recorder whose second camera is not connected.
Json::Value FourChannelRecorder(const Json::Value& profile) {
    Json::Value members;
    members["channels"] = profile["channels"];
    members["channels"]["video_inputs"] = 4;
    for (const char* s : {"Connected", "Unconnected", "Connected", "Connected"})
        members["channels"]["camera_states"].append(s);
    members["config"] = profile["config"];
    for (const char* table : {"Encode", "SmartEncode"}) {
        const Json::Value one = profile["config"][table][0];
        members["config"][table] = Json::Value(Json::arrayValue);
        for (int i = 0; i < 4; ++i) members["config"][table].append(one);
    }
    return members;
}

TEST_F(BatchEngine, EncodeConfigurationRunsEndToEnd) {
    Json::Value profile;
    profile["channels"]["video_inputs"] = 1;
    profile["channels"]["video_outputs"] = 0;
    profile["channels"]["alarm_inputs"] = 2;
    profile["channels"]["alarm_outputs"] = 1;
    profile["config"] = State(2)["config"];
    Configure(2, FourChannelRecorder(profile));

    auto rows = ReadSheet<DEVICE_CFGENCODETEMPLATE>(&CSaveToExcel::ReadEncodeSheet);
    ASSERT_EQ(rows.size(), 5u);
    m_engine->ConfigEncode(rows);
    ASSERT_TRUE(WaitForMessage());
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].message, TranslateText(L"Batch configure encode done,please check excel."));
    EXPECT_FALSE(BatchPageBusy);

    const auto column = ReadColumnWithOpenpyxl(m_workbook, 6, 7);
    EXPECT_EQ(column.at(2), Utf8(L"Setting Success"));
    EXPECT_EQ(column.at(3), Utf8(L"password error"));
    EXPECT_EQ(column.at(4), Utf8(L"Config Compression input error,Only support H.264 and H.265"));
    EXPECT_EQ(column.at(5), Utf8(L"Config Compression input error,Only support H.264 and H.265"));
    // The unconnected channel counts as failed for both settings; device 0 did reboot.
    EXPECT_EQ(column.at(6), Utf8(L"Config compression error: ") + "1" + Utf8(L", Config smart encode error: ") + "1");

    const Json::Value device0 = State(0);
    EXPECT_EQ(device0["config"]["Encode"][0]["MainFormat"][0]["Video"]["Compression"].asString(), "H.265");
    EXPECT_TRUE(device0["config"]["SmartEncode"][0]["Enable"].asBool());
    EXPECT_EQ(device0["reboots"].asInt(), 1);

    const Json::Value device2 = State(2);
    for (int c : {0, 2, 3}) {
        const Json::Value& video = device2["config"]["Encode"][c]["MainFormat"][0]["Video"];
        EXPECT_EQ(video["Compression"].asString(), "H.264") << c;
        EXPECT_EQ(video["Profile"].asString(), "Main") << c;
    }
    EXPECT_FALSE(device2["config"]["Encode"][1]["MainFormat"][0]["Video"].isMember("Profile"));
    // Smart encode left as it was: no reboot.
    EXPECT_EQ(device2["reboots"].asInt(), 0);
    // The failed login and the two template errors never reached device 1 beyond the login.
    EXPECT_EQ(Events(1, "connect"), 1);
}

TEST_F(BatchEngine, EncodeWithoutRebootsReportsTheRebootAsFailed) {
    auto rows = ReadSheet<DEVICE_CFGENCODETEMPLATE>(&CSaveToExcel::ReadEncodeSheet);
    // Device 0 with the smart-encode setting left alone, and device 2 (one channel here) with
    // its encode table refused: the partial-failure text carries the reboot note.
    rows[0].nSmartEncode = kSmartEncodeEmpty;
    rows.erase(rows.begin() + 1, rows.begin() + 4);
    Json::Value args;
    args["device"] = 2;
    args["method"] = "configManager.setConfig";
    args["mode"] = "error";
    args["code"] = 0x10000002;
    ASSERT_TRUE(Devices().Call("set_answer", args)["ok"].asBool());
    m_engine->ConfigEncode(rows);
    ASSERT_TRUE(WaitForMessage());
    const auto column = ReadColumnWithOpenpyxl(m_workbook, 6, 7);
    EXPECT_EQ(column.at(2), Utf8(L"Setting Success"));
    EXPECT_EQ(column.at(3), Utf8(L"Config compression error: ") + "1" + Utf8(L", Config smart encode error: ") + "0" +
                                Utf8(L",Reboot failed"));
    EXPECT_EQ(State(0)["reboots"].asInt(), 0);
}

}  // namespace
