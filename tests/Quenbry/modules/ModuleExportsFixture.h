// A logged-in emulated device for the family tests that go through the exports: QB_Login as
// admin before each test, QB_Logout after it, and the emulator's record of what it received.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "quenbry/quenbry.h"
#include "support/EmulatorTest.h"

class ModuleExportsTest : public testsupport::EmulatorTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }

    void SetUp() override {
        EmulatorTest::SetUp();
        handle = LogIn("admin", "admin123");
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override {
        if (handle) QB_Logout(handle);
    }

    static QB_HANDLE LogIn(const char* user, const char* password) {
        QB_DeviceLoginParam param{};
        param.dwSize = sizeof(param);
        param.szAddress = "127.0.0.1";
        param.nPort = Emulator().Port();
        param.szUserName = user;
        param.szPassword = password;
        QB_DeviceLoginResult result{};
        result.dwSize = sizeof(result);
        return QB_Login(&param, &result);
    }

    // The last message of the method the device received, or null.
    static Json::Value LastMessage(const char* method) {
        Json::Value found;
        const Json::Value record = Emulator().Call("record");
        for (const Json::Value& m : record["messages"])
            if (m["method"] == method) found = m;
        return found;
    }
    static int Count(const char* method) {
        int count = 0;
        const Json::Value record = Emulator().Call("record");
        for (const Json::Value& m : record["messages"]) count += m["method"] == method;
        return count;
    }
    static Json::Value State() { return Emulator().Call("state"); }

    QB_HANDLE handle = nullptr;
};
