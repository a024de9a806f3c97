// The emulated recorder shared by the record-search, download and playback tests: a device whose
// profile holds an index of recorded files, reset and given its index before every test.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/DeviceEmulator.h"

namespace recorder {

inline testsupport::DeviceEmulator& Recorder() {
    static testsupport::DeviceEmulator emulator([] {
        testsupport::DeviceEmulator::Options options;
        const char* source = std::getenv("QB_SOURCE_DIR");
        options.profile = std::string(source ? source : ".") + "/tests/peers/devsim/profiles/recorder.json";
        return options;
    }());
    return emulator;
}

// A record ready to receive a found file: every nested record's size set too.
inline QB_RecordFileInfo Empty() {
    QB_RecordFileInfo r{};
    r.dwSize = sizeof r;
    r.stuFileName.dwSize = sizeof r.stuFileName;
    r.stuStartTime.dwSize = sizeof r.stuStartTime;
    r.stuEndTime.dwSize = sizeof r.stuEndTime;
    return r;
}

inline QB_SdkTime Time(int y, int mo, int d, int h, int mi, int s) { return {32, y, mo, d, h, mi, s, 0}; }

class RecorderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }
    void SetUp() override {
        Recorder().Reset();
        login = Login();
        ASSERT_NE(login, nullptr);
    }
    void TearDown() override {
        if (login) QB_Logout(login);
    }

    static QB_HANDLE Login() {
        return testsupport::LoginAsAdmin(Recorder().Port(), true);
    }

    // The recorder's index: `files` files of `minutes` each from 2024-03-15 00:00, types in turn.
    static void Index(int files, int minutes, const std::vector<std::string>& kinds) {
        Json::Value args;
        args["device"] = 0;
        Json::Value& r = args["profile"]["recordings"];
        r["start"] = "2024-03-15 00:00:00";
        r["channels"] = 1;
        r["files"] = files;
        r["minutes"] = minutes;
        for (const auto& k : kinds) r["kinds"].append(k);
        Recorder().Call("configure", args);
    }

    // Waits until the recorder has received `count` requests of the method (at most 5 s).
    static void WaitFor(const char* method, int count = 1) {
        Json::Value args;
        args["method"] = method;
        args["count"] = count;
        Recorder().Command("wait", args);
    }

    static int Count(const char* method) {
        int n = 0;
        const Json::Value record = Recorder().Call("record");
        for (const auto& m : record["messages"]) n += m["method"].asString() == method ? 1 : 0;
        return n;
    }

    // The bytes the recorder holds for a file.
    static std::vector<uint8_t> FileBytes(const char* path) {
        Json::Value args;
        args["path"] = path;
        const std::string hex = Recorder().Call("media_file", args)["hex"].asString();
        std::vector<uint8_t> bytes(hex.size() / 2);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
        return bytes;
    }

    // Every record of a search, fetched in pages of `page`.
    std::vector<QB_RecordFileInfo> FindAllPages(const QB_RecordFindParam& condition, int page = 128) {
        std::vector<QB_RecordFileInfo> all;
        QB_HANDLE find = QB_FindRecord(login, &condition);
        EXPECT_NE(find, nullptr) << std::hex << QB_GetLastError();
        if (find == nullptr) return all;
        std::vector<QB_RecordFileInfo> buffer(page);
        for (int guard = 0; guard < 100; ++guard) {
            for (auto& r : buffer) r = Empty();
            const int32_t n = QB_FindNextRecord(find, page, buffer.data());
            EXPECT_GE(n, 0);
            if (n <= 0) break;
            all.insert(all.end(), buffer.begin(), buffer.begin() + n);
        }
        EXPECT_EQ(QB_CloseFindRecord(find), 0);
        return all;
    }

    QB_HANDLE login = nullptr;
};

}  // namespace recorder
