// Configuration by name and the device clock through the exports, against the emulator over
// real TCP: QB_Login, then QB_QueryConfig / QB_SetupConfig / QB_GetDeviceTime / QB_SetDeviceTime.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include <string>

#include "modules/config/ConfigFunMdl.h"
#include "device/DeviceFunMdl.h"
#include "core/Manager.h"
#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/EmulatorTest.h"

namespace {

using testsupport::EmulatorTest;

// The library is started once for the suite. Each test logs in as admin, and the teardown logs out
// unless the test already did so and cleared `handle`.
class ConfigExportsTest : public EmulatorTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }

    void SetUp() override {
        EmulatorTest::SetUp();
        // `messagesBefore` is taken after the login, so Methods ignores the login's own requests.
        handle = testsupport::LoginAsAdmin(Emulator().Port(), false);
        ASSERT_NE(handle, nullptr);
        // Only what the test itself sends is looked at.
        messagesBefore = Emulator().RecordedRequests().size();
    }
    void TearDown() override {
        // Tests that log out themselves set `handle` to nullptr so that no second logout is made
        // here.
        if (handle) QB_Logout(handle);
    }

    // The methods the device received since the login.
    std::vector<std::string> Methods() {
        std::vector<std::string> methods;
        const Json::Value all = Emulator().RecordedRequests();
        // Requests recorded before `messagesBefore` are skipped.
        for (Json::ArrayIndex i = messagesBefore; i < all.size(); ++i) methods.push_back(all[i]["method"].asString());
        return methods;
    }
    // Scans the emulator's whole record, login included, and keeps the last match; it returns a
    // null value when the method was never sent.
    Json::Value LastMessage(const char* method) {
        Json::Value found;
        const Json::Value record = Emulator().Call("record");
        for (const Json::Value& m : record["messages"])
            if (m["method"] == method) found = m;
        return found;
    }

    // `text` must be NUL-terminated. A parse failure is only a non-fatal expectation, and whatever
    // value was read is returned.
    static Json::Value Parse(const char* text) {
        Json::Value value;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        EXPECT_TRUE(reader->parse(text, text + std::strlen(text), &value, &errors)) << text;
        return value;
    }

    QB_HANDLE handle = nullptr;
    Json::ArrayIndex messagesBefore = 0;
};

TEST_F(ConfigExportsTest, ReadChangeWriteAndReadAgain) {
    char buffer[4096];
    // With the buffer pre-filled with 'x', strlen below only matches if the library wrote a
    // terminator; nReturnedLength counts the text without it.
    std::memset(buffer, 'x', sizeof buffer);
    // Channel -1 is echoed back in the answer's params.channel.
    QB_QueryConfigParam query{sizeof(QB_QueryConfigParam), "General", -1};
    QB_QueryConfigResult out{sizeof(QB_QueryConfigResult), buffer, sizeof buffer, -1};
    ASSERT_EQ(QB_QueryConfig(handle, &query, &out, 0), 1) << std::hex << QB_GetLastError();
    EXPECT_EQ(out.nReturnedLength, static_cast<int32_t>(std::strlen(buffer)));
    Json::Value answer = Parse(buffer);
    EXPECT_EQ(answer["result"], true);
    EXPECT_EQ(answer["params"]["channel"], -1);
    Json::Value table = answer["params"]["table"];
    EXPECT_EQ(table["MachineName"], "EMU0000001");

    table["MachineName"] = "cam-7";
    table["LocalNo"] = 3;
    const std::string text = Json::writeString(Json::StreamWriterBuilder(), table);
    QB_SetupConfigParam setup{sizeof(QB_SetupConfigParam), "General", -1, text.c_str()};
    // nApplyResult starts at 99, so reading 0 proves the library wrote it.
    QB_SetupConfigResult applied{sizeof(QB_SetupConfigResult), 99};
    ASSERT_EQ(QB_SetupConfig(handle, &setup, &applied, 0), 1) << std::hex << QB_GetLastError();
    EXPECT_EQ(applied.nApplyResult, 0u);
    // The table sent is the edited one, MachineName "cam-7" and LocalNo 3.
    EXPECT_EQ(LastMessage("configManager.setConfig")["json"]["params"]["table"], table);

    ASSERT_EQ(QB_QueryConfig(handle, &query, &out, 0), 1);
    EXPECT_EQ(Parse(buffer)["params"]["table"], table);

    // Each call ran on its own configManager instance, released afterwards.
    const auto methods = Methods();
    // Three instances, one for each of the query, the setup and the second query.
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "configManager.factory.instance"), 3);
    Json::Value args;
    args["method"] = "configManager.destroy";
    args["count"] = 3;
    // Waits for the three matching destroys; the wait's answer is not checked.
    Emulator().Call("wait", args);
    // The member names were fetched once and kept.
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "configManager.getMemberNames"), 1);
}

TEST_F(ConfigExportsTest, AChannelOfATableAndTheApplyFlags) {
    char buffer[4096] = {};
    // Channel 0 asks for that channel's part of the Encode table, and the request carries channel
    // 0.
    QB_QueryConfigParam query{sizeof(QB_QueryConfigParam), "Encode", 0};
    QB_QueryConfigResult out{sizeof(QB_QueryConfigResult), buffer, sizeof buffer, 0};
    ASSERT_EQ(QB_QueryConfig(handle, &query, &out, 0), 1);
    EXPECT_EQ(Parse(buffer)["params"]["table"]["MainFormat"][0]["Video"]["Width"], 1920);
    EXPECT_EQ(LastMessage("configManager.getConfig")["json"]["params"]["channel"], 0);

    Json::Value args;
    args["method"] = "configManager.setConfig";
    // The options in the device's setConfig answer become the flags in nApplyResult.
    args["params"]["options"].append("NeedReboot");
    args["params"]["options"].append("NeedRestart");
    Emulator().Call("set_answer", args);
    QB_SetupConfigParam setup{sizeof(QB_SetupConfigParam), "Encode", 0, "{}"};
    QB_SetupConfigResult applied{sizeof(QB_SetupConfigResult), 0};
    ASSERT_EQ(QB_SetupConfig(handle, &setup, &applied, 0), 1);
    EXPECT_EQ(applied.nApplyResult, QB_CONFIG_NEED_REBOOT | QB_CONFIG_NEED_RESTART);
    // The "{}" text is sent as an empty JSON object.
    EXPECT_EQ(LastMessage("configManager.setConfig")["json"]["params"]["table"], Json::Value(Json::objectValue));
}

TEST_F(ConfigExportsTest, AnUnknownNameIsRefusedBeforeAnyConfigRequest) {
    char buffer[256] = {};
    QB_QueryConfigParam query{sizeof(QB_QueryConfigParam), "NoSuchTable", -1};
    QB_QueryConfigResult out{sizeof(QB_QueryConfigResult), buffer, sizeof buffer, 0};
    EXPECT_EQ(QB_QueryConfig(handle, &query, &out, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOT_SUPPORTED);
    QB_SetupConfigParam setup{sizeof(QB_SetupConfigParam), "general", -1, "{}"};  // names are case-sensitive
    QB_SetupConfigResult applied{sizeof(QB_SetupConfigResult), 0};
    EXPECT_EQ(QB_SetupConfig(handle, &setup, &applied, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOT_SUPPORTED);
    // Only the member-name and method lists may have been fetched; the unknown and wrongly cased
    // names never led to a config request.
    for (const std::string& method : Methods())
        EXPECT_TRUE(method == "configManager.getMemberNames" || method == "configManager.listMethod") << method;
}

TEST_F(ConfigExportsTest, AfterTheConnectionDroppedCallsFailWithTheNetworkErrorNotNotSupported) {
    // The device closes the connection instead of sending its configManager method list.
    Json::Value close;
    close["kind"] = "close";
    close["on"] = "configManager.listMethod";
    // The emulator closes the connection when the configManager method list is asked for.
    Emulator().Call("fault", close);
    char buffer[256] = {};
    QB_QueryConfigParam query{sizeof(QB_QueryConfigParam), "Network", -1};
    QB_QueryConfigResult out{sizeof(QB_QueryConfigResult), buffer, sizeof buffer, 0};
    // The list's fetch ends with the connection (the time-out code); the wait is not served out.
    EXPECT_EQ(QB_QueryConfig(handle, &query, &out, 60000), 0);
    // The call returns the time-out code even with a 60000 ms wait, because the connection ended
    // first.
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_TIMEOUT);
    // Nothing was taken for "not listed": later calls fail because nothing can be sent.
    EXPECT_EQ(QB_QueryConfig(handle, &query, &out, 0), 0);
    // A later call sends again instead of reusing a "not listed" answer, and fails with
    // SEND_FAILED.
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_SEND_FAILED);
    QB_SetupConfigParam setup{sizeof(QB_SetupConfigParam), "Network", -1, "{}"};
    QB_SetupConfigResult applied{sizeof(QB_SetupConfigResult), 0};
    EXPECT_EQ(QB_SetupConfig(handle, &setup, &applied, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_SEND_FAILED);
}

TEST_F(ConfigExportsTest, ABufferTooSmallKeepsATerminatedPrefix) {
    // The array is 41 bytes but only 40 are declared: 39 characters plus the terminator fill those
    // 40, and byte 40 staying 'x' shows nothing is written past the declared size.
    char buffer[41];
    std::memset(buffer, 'x', sizeof buffer);
    QB_QueryConfigParam query{sizeof(QB_QueryConfigParam), "Network", -1};
    QB_QueryConfigResult out{sizeof(QB_QueryConfigResult), buffer, 40, -1};
    ASSERT_EQ(QB_QueryConfig(handle, &query, &out, 0), 1);
    // The cut answer is no JSON: it stays as copied, and its length is reported as 0.
    EXPECT_EQ(std::strlen(buffer), 39u);
    EXPECT_EQ(buffer[40], 'x');
    EXPECT_EQ(out.nReturnedLength, 0);
}

TEST_F(ConfigExportsTest, BadRecordsAndHandles) {
    char buffer[64] = {};
    QB_QueryConfigParam query{sizeof(QB_QueryConfigParam), "General", -1};
    QB_QueryConfigResult out{sizeof(QB_QueryConfigResult), buffer, sizeof buffer, 0};
    const QB_QueryConfigParam emptyName{sizeof(QB_QueryConfigParam), "", -1};
    const QB_QueryConfigResult noBuffer{sizeof(QB_QueryConfigResult), nullptr, 64, 0};
    const QB_QueryConfigResult zeroSize{sizeof(QB_QueryConfigResult), buffer, 0, 0};
    // A mutable copy is passed, because the result record is written to.
    QB_QueryConfigResult copy = noBuffer;
    EXPECT_EQ(QB_QueryConfig(handle, nullptr, &out, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(QB_QueryConfig(handle, &emptyName, &out, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(QB_QueryConfig(handle, &query, &copy, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    copy = zeroSize;
    EXPECT_EQ(QB_QueryConfig(handle, &query, &copy, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    QB_SetupConfigParam noText{sizeof(QB_SetupConfigParam), "General", -1, nullptr};
    QB_SetupConfigResult applied{sizeof(QB_SetupConfigResult), 0};
    EXPECT_EQ(QB_SetupConfig(handle, &noText, &applied, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    // None of the refusals above sent anything to the device.
    EXPECT_TRUE(Methods().empty());

    // A text that is not JSON is not sent.
    QB_SetupConfigParam notJson{sizeof(QB_SetupConfigParam), "General", -1, "{\"a\":"};
    EXPECT_EQ(QB_SetupConfig(handle, &notJson, &applied, 0), 0);
    // Text that does not parse as JSON fails with -1.
    EXPECT_EQ(QB_GetLastError(), -1);
    const auto methods = Methods();
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "configManager.setConfig"), 0);

    QB_Logout(handle);
    // After logout the same handle is refused as invalid.
    EXPECT_EQ(QB_QueryConfig(handle, &query, &out, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    handle = nullptr;
}

TEST_F(ConfigExportsTest, ARefusedAnswerReachesTheHostAsText) {
    Json::Value args;
    args["method"] = "configManager.getConfig";
    args["mode"] = "error";
    args["code"] = 0x10000004;
    // The device refuses getConfig with this error code.
    Emulator().Call("set_answer", args);
    char buffer[512] = {};
    QB_QueryConfigParam query{sizeof(QB_QueryConfigParam), "General", 4};
    QB_QueryConfigResult out{sizeof(QB_QueryConfigResult), buffer, sizeof buffer, 0};
    // The refusal still returns 1; the answer, with result false and the error code, is written to
    // the buffer as text.
    ASSERT_EQ(QB_QueryConfig(handle, &query, &out, 0), 1);
    const Json::Value answer = Parse(buffer);
    EXPECT_EQ(answer["result"], false);
    EXPECT_EQ(answer["error"]["code"], 0x10000004);
    EXPECT_EQ(answer["params"]["channel"], 4);
    EXPECT_EQ(out.nReturnedLength, static_cast<int32_t>(std::strlen(buffer)));
}

TEST_F(ConfigExportsTest, DeviceTimeRoundTrip) {
    QB_GetDeviceTimeParam in{sizeof(QB_GetDeviceTimeParam)};
    QB_DeviceTime time{};
    time.dwSize = sizeof(time);
    time.stuTime.dwSize = sizeof(time.stuTime);
    ASSERT_EQ(QB_GetDeviceTime(handle, &in, &time, 0), 1) << std::hex << QB_GetLastError();
    // The emulator's clock reads 2024-3-18 8:30:0 before it is set.
    EXPECT_EQ((std::vector<int32_t>{time.stuTime.nYear, time.stuTime.nMonth, time.stuTime.nDay, time.stuTime.nHour,
                                    time.stuTime.nMinute, time.stuTime.nSecond}),
              (std::vector<int32_t>{2024, 3, 18, 8, 30, 0}));

    QB_DeviceTime set{sizeof(QB_DeviceTime), {sizeof(QB_SdkTime), 2019, 3, 7, 8, 5, 0, 0}};
    QB_SetDeviceTimeResult done{sizeof(done)};
    ASSERT_EQ(QB_SetDeviceTime(handle, &set, &done, 0), 1) << std::hex << QB_GetLastError();
    // The time is sent with unpadded fields.
    EXPECT_EQ(LastMessage("global.setCurrentTime")["json"]["params"]["time"], "2019-3-7 8:5:0");

    QB_DeviceTime again{};
    again.dwSize = sizeof(again);
    // Only the outer dwSize is set; a nested dwSize of 0 is refused.
    ASSERT_EQ(QB_GetDeviceTime(handle, &in, &again, 0), 0);  // nested dwSize 0
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    // A nested size of 16 covers dwSize and the year, month and day, four 4-byte fields, and the
    // outer 20 is 4 plus those 16. nHour stays -1, so nothing past the nested size is written.
    again.stuTime.dwSize = 16;  // an older caller: the time up to the day
    again.dwSize = 20;
    again.stuTime.nHour = -1;
    ASSERT_EQ(QB_GetDeviceTime(handle, &in, &again, 0), 1);
    EXPECT_EQ((std::vector<int32_t>{again.stuTime.nYear, again.stuTime.nMonth, again.stuTime.nDay, again.stuTime.nHour}),
              (std::vector<int32_t>{2019, 3, 7, -1}));

    // A device refusing the time is a failure.
    QB_DeviceTime bad{sizeof(QB_DeviceTime), {sizeof(QB_SdkTime), 2019, 2, 30, 0, 0, 0, 0}};
    EXPECT_EQ(QB_SetDeviceTime(handle, &bad, &done, 0), 0);
    EXPECT_EQ(QB_GetLastError(), -1);
    // A null result record is refused before anything is sent.
    EXPECT_EQ(QB_SetDeviceTime(handle, &set, nullptr, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
}

TEST_F(ConfigExportsTest, ADeviceWithoutAClockRefusesBeforeSending) {
    Json::Value args;
    // A device whose lists hold no "global" service.
    args["profile"]["services"]["configManager"].append("configManager.listMethod");
    Emulator().Call("configure", args);
    QB_GetDeviceTimeParam in{sizeof(QB_GetDeviceTimeParam)};
    QB_DeviceTime time{sizeof(QB_DeviceTime), {sizeof(QB_SdkTime), 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(QB_GetDeviceTime(handle, &in, &time, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOT_SUPPORTED);
    const auto methods = Methods();
    // No request for the current time was sent.
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "global.getCurrentTime"), 0);
}

TEST_F(ConfigExportsTest, RestoreAndDeleteFileRunOnAnInstanceOfTheirOwn) {
    CDevice* device = nullptr;
    // CheckDevice yields the CDevice that the module's own methods take.
    ASSERT_EQ(GetManager().DeviceModule()->Registry()->CheckDevice(handle, 0, &device), 0);
    auto* config = static_cast<CConfigFunMdl*>(GetManager().Module(kSlotConfig));
    QB_SetupConfigParam setup{sizeof(QB_SetupConfigParam), "General", -1, R"({"LocalNo":1})"};
    QB_SetupConfigResult applied{sizeof(QB_SetupConfigResult), 0};
    ASSERT_EQ(QB_SetupConfig(handle, &setup, &applied, 0), 1);

    QB_RestoreConfigParam restore{sizeof(QB_RestoreConfigParam), "General && Network"};
    // Instance 0 makes the module create its own instance, so the request carries a nonzero
    // object. The names text is split at "&&" into "General" and "Network".
    EXPECT_EQ(config->RestoreConfig(device, 0, &restore, 0), 0);
    const Json::Value sent = LastMessage("configManager.restore")["json"];
    EXPECT_EQ(sent["params"]["names"][0], "General");
    EXPECT_EQ(sent["params"]["names"][1], "Network");
    EXPECT_NE(sent["object"].asUInt(), 0u);
    char buffer[1024] = {};
    QB_QueryConfigParam query{sizeof(QB_QueryConfigParam), "General", -1};
    QB_QueryConfigResult out{sizeof(QB_QueryConfigResult), buffer, sizeof buffer, 0};
    ASSERT_EQ(QB_QueryConfig(handle, &query, &out, 0), 1);
    // LocalNo reads 8 after the restore, not the 1 set above.
    EXPECT_EQ(Parse(buffer)["params"]["table"]["LocalNo"], 8);

    // A caller's instance is used as it is; a null names text sends nothing.
    EXPECT_EQ(config->DeleteConfigFile(device, 555, 0), 0);
    // Instance 555 goes out as the request's object.
    EXPECT_EQ(LastMessage("configManager.deleteFile")["json"]["object"], 555);
    QB_RestoreConfigParam none{sizeof(QB_RestoreConfigParam), nullptr};
    // A null names text returns -1 and a null record returns INVALID_PARAM; the single restore
    // counted below is the first one.
    EXPECT_EQ(config->RestoreConfig(device, 0, &none, 0), -1);
    EXPECT_EQ(config->RestoreConfig(device, 0, nullptr, 0), QB_ERROR_INVALID_PARAM);
    const auto methods = Methods();
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "configManager.restore"), 1);
}

}  // namespace
