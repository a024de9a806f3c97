// The device log end to end through the exports against the emulated recorder (300 entries):
// paging, the count, type filters, the handle's life and clearing the log.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/DeviceEmulator.h"

namespace {

using testsupport::DeviceEmulator;

// One emulator for the whole process, built on first use from the recorder profile. The profile is
// looked up under QB_SOURCE_DIR, or under the current directory when that variable is unset. Each
// test resets it in SetUp.
DeviceEmulator& Recorder() {
    static DeviceEmulator emulator([] {
        DeviceEmulator::Options options;
        const char* source = std::getenv("QB_SOURCE_DIR");
        options.profile = std::string(source ? source : ".") + "/tests/peers/devsim/profiles/recorder.json";
        return options;
    }());
    return emulator;
}

// Laid out as size, control type and an untyped parameter, and handed to QB_ControlDevice by
// reinterpret_cast for the clear-log control.
struct ControlParam {
    uint32_t dwSize;
    int32_t type;
    void* param;
};

class DeviceLogTest : public ::testing::Test {
protected:
    // The library is started once for the suite and cleaned up after the last test.
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }
    void SetUp() override {
        Recorder().Reset();
        int32_t error = 0;
        login = testsupport::LoginAsAdmin(Recorder().Port(), true, "127.0.0.1", &error);
        ASSERT_NE(login, nullptr) << "login error " << error;
    }
    void TearDown() override {
        // login is null when a test has already logged out itself.
        if (login) QB_Logout(login);
    }

    // The query window covers all of 2024, from 1 January 00:00:00 to 31 December 23:59:59. types
    // is copied with strcpy and must fit szTypes.
    static QB_LogQueryParam Condition(const char* types) {
        QB_LogQueryParam condition{};
        condition.dwSize = sizeof condition;
        condition.stuStartTime = {32, 2024, 1, 1, 0, 0, 0, 0};
        condition.stuEndTime = {32, 2024, 12, 31, 23, 59, 59, 0};
        std::strcpy(condition.szTypes, types);
        return condition;
    }

    // One page of up to `wanted` items; the returned count in *returned.
    static QB_BOOL Page(QB_HANDLE query, int32_t wanted, std::vector<QB_LogItem>& items, int32_t* returned) {
        // Each slot is reset and stamped with its size. nReturned starts at -1 so a call that
        // leaves it untouched can be seen.
        items.assign(static_cast<size_t>(wanted), QB_LogItem{});
        for (QB_LogItem& item : items) item.dwSize = sizeof item;
        // The request and the result both carry wanted. The type-filter test shows that a request
        // larger than the result's capacity is refused.
        const QB_LogPageRequest request{sizeof request, wanted};
        QB_LogQueryResult result{sizeof result, wanted, items.data(), -1};
        const QB_BOOL ok = QB_GetNextLog(query, &request, &result, 0);
        *returned = result.nReturned;
        return ok;
    }

    // Asks the emulator to wait until `count` calls of method have reached device 0, and returns
    // how many it has seen. With count 0 the tests use it as a plain read of the current tally.
    static Json::Value::ArrayIndex WaitFor(const char* method, int count) {
        Json::Value args;
        args["device"] = 0;
        args["method"] = method;
        args["count"] = count;
        return Recorder().Call("wait", args)["seen"].asUInt();
    }

    QB_HANDLE login = nullptr;
};

TEST_F(DeviceLogTest, ThirdPageOfTenHoldsEntriesTwentyToTwentyNine) {
    const QB_LogQueryParam condition = Condition("All");
    QB_HANDLE query = QB_QueryLog(login, &condition, nullptr, 0);
    ASSERT_NE(query, nullptr) << std::hex << QB_GetLastError();
    QB_LogCount count{sizeof count, -1};
    ASSERT_TRUE(QB_QueryLogCount(query, nullptr, &count, 0));
    EXPECT_EQ(count.nCount, 300) << "\"All\" filters nothing: the emulator knows no type of that name";

    std::vector<QB_LogItem> items;
    int32_t returned = 0;
    // Pages are fetched in turn: 0–9, then 10–19, then 20–29. items keeps only the last page.
    for (int page = 1; page <= 3; ++page) ASSERT_TRUE(Page(query, 10, items, &returned)) << page;
    ASSERT_EQ(returned, 10);
    for (int32_t i = 0; i < 10; ++i) {
        // The expected text keeps its quotes and trailing newline, as the device sent it.
        const std::string expected = "\"entry " + std::to_string(20 + i) + "\"\n";
        EXPECT_EQ(items[static_cast<size_t>(i)].stuDetail.szText, expected);
    }
    // The first item of the third page is entry 20, with minute 20.
    EXPECT_EQ(items[0].stuTime.nMinute, 20);
    EXPECT_STREQ(items[0].szUser, "admin");
    EXPECT_STREQ(items[0].szType, "Login");

    ASSERT_TRUE(QB_StopQueryLog(query));
    // The instance's end is sent without waiting for its answer.
    EXPECT_EQ(WaitFor("log.destroy", 1), 1u);
    // After the stop the handle is gone, so a second stop fails.
    EXPECT_FALSE(QB_StopQueryLog(query));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

TEST_F(DeviceLogTest, TypeFilterAndTheLastShortPage) {
    QB_LogQueryParam condition = Condition("Reboot");
    // nStartNo 95 skips the first 95 reboot entries. 100 − 95 leaves 5, fewer than the page of 10,
    // and the first of them is entry 285 of the whole log.
    condition.nStartNo = 95;
    QB_HANDLE query = QB_QueryLog(login, &condition, nullptr, 0);
    ASSERT_NE(query, nullptr);
    std::vector<QB_LogItem> items;
    int32_t returned = 0;
    ASSERT_TRUE(Page(query, 10, items, &returned));
    EXPECT_EQ(returned, 5) << "the type filter reached the device: 100 reboots, from the 96th on";
    EXPECT_STREQ(items[0].stuDetail.szText, "\"entry 285\"\n");

    // Asking for more than the array holds is refused before anything is sent.
    const Json::Value::ArrayIndex pagesBefore = WaitFor("log.doFind", 1);
    const QB_LogPageRequest tooMany{sizeof tooMany, 10};
    // The result has room for 5 items while the request asks for 10.
    QB_LogQueryResult result{sizeof result, 5, items.data(), -1};
    EXPECT_FALSE(QB_GetNextLog(query, &tooMany, &result, 0));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    // The tally has not changed, so the refusal happened without a message to the device.
    EXPECT_EQ(WaitFor("log.doFind", 0), pagesBefore);
    EXPECT_TRUE(QB_StopQueryLog(query));
}

TEST_F(DeviceLogTest, LogoutForgetsTheQueriesWithoutStoppingThem) {
    const QB_LogQueryParam condition = Condition("All");
    QB_HANDLE query = QB_QueryLog(login, &condition, nullptr, 0);
    ASSERT_NE(query, nullptr);
    // Logout invalidates the query handle: the count query afterwards fails as an invalid handle,
    // and no stopFind ever reaches the device.
    ASSERT_TRUE(QB_Logout(login));
    login = nullptr;
    QB_LogCount count{sizeof count, -1};
    EXPECT_FALSE(QB_QueryLogCount(query, nullptr, &count, 0));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitFor("log.stopFind", 0), 0u);
}

TEST_F(DeviceLogTest, ClearEmptiesTheDeviceLogAndCapsAreRead) {
    // The clear-log control takes no parameter.
    ControlParam clear{sizeof(ControlParam), QB_CTRL_CLEAR_LOG, nullptr};
    ASSERT_TRUE(QB_ControlDevice(login, reinterpret_cast<const QB_ControlTypeParam*>(&clear), nullptr, 0))
        << std::hex << QB_GetLastError();
    // The emulator's stored log is empty after the clear.
    EXPECT_EQ(Recorder().Call("state")["log"].size(), 0u);
    EXPECT_EQ(WaitFor("log.destroy", 1), WaitFor("log.factory.instance", 1)) << "the instance made for the clear is ended";

    const QB_LogQueryParam condition = Condition("All");
    QB_HANDLE query = QB_QueryLog(login, &condition, nullptr, 0);
    ASSERT_NE(query, nullptr);
    QB_LogCount count{sizeof count, -1};
    ASSERT_TRUE(QB_QueryLogCount(query, nullptr, &count, 0));
    // A fresh query after the clear counts nothing.
    EXPECT_EQ(count.nCount, 0);
    EXPECT_TRUE(QB_StopQueryLog(query));

    QB_LogCaps caps{};
    caps.dwSize = sizeof caps;
    QB_SystemInfoCaps info{};
    info.dwSize = sizeof info;
    info.nType = QB_SYSINFO_LOG_CAPS;
    info.pBuffer = &caps;
    info.nBufferSize = sizeof caps;
    ASSERT_TRUE(QB_QuerySystemInfo(login, &info)) << std::hex << QB_GetLastError();
    // Pages are limited to 100 items, and the type filter is reported as supported.
    EXPECT_EQ(caps.nMaxPageSize, 100);
    EXPECT_EQ(caps.bSupportTypeFilter, 1);
}

}  // namespace
