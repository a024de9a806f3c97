// What the control module's tests share: an emulated device of one profile per test binary, a
// login, the control command, and the messages the device received.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include "quenbry/quenbry.h"
#include "support/DeviceEmulator.h"

namespace controltest {

inline std::string ProfilePath(const char* name) {
    const char* source = std::getenv("QB_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/peers/devsim/profiles/" + name + ".json";
}

class ControlFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }
    void TearDown() override {
        if (login) QB_Logout(login);
    }

    virtual testsupport::DeviceEmulator& Device() = 0;

    void Login(QB_DisconnectCallback onDisconnect = nullptr, void* user = nullptr) {
        QB_DeviceLoginParam param{};
        param.dwSize = sizeof param;
        param.szAddress = "127.0.0.1";
        param.nPort = Device().Port();
        param.szUserName = "admin";
        param.szPassword = "admin123";
        param.bNoProbe = 1;
        param.bAutoReconnect = onDisconnect ? 1 : 0;
        param.pfnDisconnect = onDisconnect;
        param.pDisconnectUser = user;
        QB_DeviceLoginResult result{};
        result.dwSize = sizeof result;
        login = QB_Login(&param, &result);
        ASSERT_NE(login, nullptr) << "login error " << result.nError;
    }

    QB_BOOL Control(int32_t type, void* param, void* output = nullptr) {
        QB_ControlTypeParam input{sizeof(QB_ControlTypeParam), type, param};
        return QB_ControlDevice(login, &input, output, 0);
    }

    // The messages of this method the device received ({"json": the request, ...}), in order, once it holds at least
    // `atLeast` of them (requests sent without waiting for their answer arrive a little later).
    Json::Value Sent(const std::string& method, int atLeast = 0) {
        if (atLeast > 0) {
            Json::Value wait;
            wait["method"] = method;
            wait["count"] = atLeast;
            wait["timeout_ms"] = 3000;
            Device().Command("wait", wait);
        }
        Json::Value picked(Json::arrayValue);
        const Json::Value record = Device().Call("record");
        for (const Json::Value& m : record["messages"]) {
            if (m["method"].asString() == method) picked.append(m);
            // A request that travelled in the secure envelope counts as itself.
            if (m["inner"]["method"].asString() == method) picked.append(m["inner"]);
        }
        return picked;
    }

    void ExpectInstancesEnded(const std::string& service) {
        const Json::Value::ArrayIndex made = Sent(service + ".factory.instance").size();
        EXPECT_EQ(made, Sent(service + ".destroy", static_cast<int>(made)).size()) << service;
    }

    void Configure(const Json::Value& profile) {
        Json::Value args;
        args["profile"] = profile;
        Device().Call("configure", args);
    }

    QB_HANDLE login = nullptr;
};

// Collects what a library thread reports and lets the test wait for it.
template <class T>
class Reports {
public:
    void Add(const T& value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.push_back(value);
        m_changed.notify_all();
    }
    bool WaitForCount(size_t count, int timeoutMs = 10000) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_values.size() >= count; });
    }
    std::vector<T> Values() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<T> m_values;
};

}  // namespace controltest
