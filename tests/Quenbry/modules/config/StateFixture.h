// A logged-in emulated device made from one of the emulator's profiles, with methods the profile
// does not list added where a test needs them, and QB_QueryState / QB_QuerySystemInfo wrappers
// that return the error and the returned length.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <string>
#include <vector>

#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/EmulatorTest.h"

class StateFixture : public testsupport::EmulatorTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }
    void TearDown() override {
        if (login) QB_Logout(login);
        login = nullptr;
    }

    // The device becomes the profile (a file of the emulator's) with `extraMethods` added to its
    // method lists and `members` over its own; then the test logs in as admin.
    void LogIn(const char* profile, const std::vector<std::string>& extraMethods = {},
               const Json::Value& members = Json::Value()) {
        std::ifstream file(std::string(DEVSIM_PROFILE_DIR) + "/" + profile);
        Json::Value device;
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), file, &device, nullptr)) << profile;
        for (const std::string& method : extraMethods) {
            const std::string service = method.substr(0, method.find('.'));
            Json::Value& list = device["services"][service];
            if (list.empty()) {
                for (const char* common : {".listMethod", ".factory.instance", ".destroy"})
                    list.append(service + common);
            }
            list.append(method);
        }
        for (const std::string& name : members.getMemberNames()) device[name] = members[name];
        Json::Value args;
        args["profile"] = device;
        Emulator().Call("configure", args);

        // Without the probe: the alarm host has no login port to be led to.
        login = testsupport::LoginAsAdmin(Emulator().Port(), true);
        ASSERT_NE(login, nullptr) << std::hex << QB_GetLastError();
    }

    struct Outcome {
        int32_t error;     // 0 on success, else the last error
        int32_t returned;  // the returned length as the record holds it after the call
    };
    static constexpr int32_t kUntouched = -5;

    Outcome State(int32_t type, void* buffer, int32_t size, void* param = nullptr) const {
        QB_QueryStateParam in{sizeof in, type, param};
        QB_QueryStateResult out{sizeof out, buffer, size, kUntouched};
        const QB_BOOL ok = QB_QueryState(login, &in, &out, 0);
        return {ok ? 0 : QB_GetLastError(), out.nReturnedLength};
    }
    Outcome SystemInfo(int32_t type, void* buffer, int32_t size, int32_t channel = 0, bool channelValid = true) const {
        QB_SystemInfoCaps caps{sizeof caps, type, channelValid ? 1 : 0, channel, 0, buffer, size, kUntouched};
        const QB_BOOL ok = QB_QuerySystemInfo(login, &caps);
        return {ok ? 0 : QB_GetLastError(), caps.nReturnedLength};
    }

    // The methods of the messages received after the first `before`, in order, comma-separated.
    static std::string MethodsSince(size_t before) {
        std::string methods;
        const Json::Value messages = Emulator().RecordedRequests();
        for (Json::ArrayIndex i = Json::ArrayIndex(before); i < messages.size(); ++i)
            methods += (methods.empty() ? "" : ",") + messages[i]["method"].asString();
        return methods;
    }

    // Methods received since the emulator's last reset.
    static size_t Count(const char* method) {
        size_t count = 0;
        const Json::Value record = Emulator().Call("record");
        for (const Json::Value& m : record["messages"]) {
            count += m["method"] == method;
            count += m["inner"]["method"] == method;  // inside a secure request
        }
        return count;
    }
    static void Answer(const char* method, const Json::Value& params) {
        Json::Value args;
        args["method"] = method;
        args["params"] = params;
        Emulator().Call("set_answer", args);
    }

    QB_HANDLE login = nullptr;
};
