// The network client against the device emulator over loopback TCP, with the configuration
// library turning the tables into records and back.
#include "support/EmulatorTest.h"

#include <ostrycfg.h>
#include <ostrynet.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using testsupport::EmulatorTest;

// The base SetUp starts the device emulator; ONET_Init then prepares the library with null
// arguments, and every test ends with ONET_Cleanup.
class Ostrynet : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        ASSERT_EQ(ONET_Init(nullptr, nullptr), 1);
    }
    void TearDown() override { ONET_Cleanup(); }

    // error starts at -7 so a value the library left untouched can be told apart from one it
    // wrote. It is stored in lastRefusal whether or not the login succeeded.
    uint32_t Login(const char* user = "admin", const char* password = "admin123") {
        ONET_DEVICE_INFO info{};
        int32_t error = -7;
        const uint32_t handle = ONET_Login("127.0.0.1", Emulator().Port(), user, password, &info, &error);
        if (handle) {
            EXPECT_EQ(error, 0);
            // On success the device information is filled with the emulator's serial number.
            EXPECT_STREQ(info.szSerialNumber, "EMU0000001");
        }
        lastRefusal = error;
        return handle;
    }

    Json::Value State() { return Emulator().Call("state"); }

    // Wraps the value as {"profile": {member: value}} before sending it to the emulator's
    // configure call.
    void Configure(const char* member, const Json::Value& value) {
        Json::Value args;
        args["profile"][member] = value;
        Emulator().Call("configure", args);
    }

    // The error out-value of the most recent Login call.
    int32_t lastRefusal = 0;
};

TEST_F(Ostrynet, LogsInWithEachAuthorityTypeAndLogsOut) {
    // The lower-case "default" is tried as a separate authority value.
    for (const char* authority : {"Default", "OldDigest", "Basic", "default"}) {
        SCOPED_TRACE(authority);
        Configure("authority", authority);
        const uint32_t handle = Login();
        ASSERT_NE(handle, 0u) << std::hex << ONET_GetLastError();
        EXPECT_EQ(ONET_Logout(handle), 1);
        // A handle is gone after its logout.
        EXPECT_EQ(ONET_Logout(handle), 0);
        EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_INVALID_HANDLE);
    }
    // Waits until the emulator has seen four global.logout calls, one per authority, so the record
    // read below is complete.
    Json::Value wait;
    wait["method"] = "global.logout";
    wait["count"] = 4;
    EXPECT_TRUE(Emulator().Command("wait", wait)["ok"].asBool());
    // The password never travels in the clear in the digest forms.
    const Json::Value record = Emulator().Call("record");
    // At least 12 messages over the four login and logout cycles, each of which must be free of
    // the password.
    ASSERT_GE(record["messages"].size(), 12u);
    for (const Json::Value& m : record["messages"])
        EXPECT_EQ(m["text"].asString().find("admin123"), std::string::npos) << m["text"].asString();
}

TEST_F(Ostrynet, LoginRefusalsBecomeTheCodesTheJobsWrite) {
    struct Case {
        const char* user;
        const char* password;
        // code is what ONET_GetLastError reports; refusal is the error out-value of ONET_Login.
        uint32_t code;
        int32_t refusal;
    } cases[] = {
        {"admin", "wrong", ONET_ERROR_LOGIN_PASSWORD, 1},
        {"nobody", "x", ONET_ERROR_LOGIN_USER, 2},
        {"locked", "locked123", ONET_ERROR_LOGIN_LOCKED, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(Login(c.user, c.password), 0u);
        EXPECT_EQ(ONET_GetLastError(), c.code);
        EXPECT_EQ(lastRefusal, c.refusal);
    }
    Json::Value login;
    // The emulator answers the second login stage with this error value, which the library must
    // report as ONET_ERROR_LOGIN_BLACKLIST.
    login["stage2"]["error"] = 0x10030009;
    Emulator().Call("set_login", login);
    EXPECT_EQ(Login(), 0u);
    EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_LOGIN_BLACKLIST);

    // "none" makes the second login stage go unanswered, so the 200 ms login wait set below runs
    // out.
    login["stage2"] = "none";
    Emulator().Call("set_login", login);
    ONET_NET_PARAM quick{};
    quick.nLoginWaitTime = 200;
    ONET_SetNetworkParam(&quick);
    EXPECT_EQ(Login(), 0u);
    EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_LOGIN_TIMEOUT);
    // The login wait goes back to 5000 ms, so that later logins are not cut short.
    quick.nLoginWaitTime = 5000;
    ONET_SetNetworkParam(&quick);
}

TEST_F(Ostrynet, AClosedPortFailsToConnect) {
    // A port that was just free: bind, learn it, close.
    uint16_t port;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        // Nothing listens on this port once the socket is closed, so the connect in ONET_Login is
        // refused.
        port = ntohs(a.sin_port);
        ::close(fd);
    }
    int32_t error = 0;
    // A null device-information pointer is accepted.
    EXPECT_EQ(ONET_Login("127.0.0.1", port, "admin", "admin123", nullptr, &error), 0u);
    EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_CONNECT_FAILED);
    EXPECT_EQ(error, 11);
}

TEST_F(Ostrynet, CallsNeedAHandleTheLibraryHolds) {
    char buffer[64];
    // 12345 was never issued as a handle, and 0 below is no handle either; both fail before
    // anything is sent.
    EXPECT_EQ(ONET_GetConfig(12345, "Network", 0, buffer, sizeof buffer, nullptr, 100), 0);
    EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ONET_Reboot(0), 0);
    EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_INVALID_HANDLE);
}

TEST_F(Ostrynet, NetworkTableRoundTripThroughTheRecord) {
    const uint32_t handle = Login();
    ASSERT_NE(handle, 0u);
    std::vector<char> text(32768);
    int32_t error = -1;
    ASSERT_EQ(ONET_GetConfig(handle, "Network", 0, text.data(), 32768, &error, 3000), 1);
    EXPECT_EQ(error, 0);

    auto record = std::make_unique<OCFG_NETWORK>();
    int32_t used = 0;
    // used reports how many bytes of the record were filled, which here is the whole record.
    ASSERT_EQ(OCFG_Parse("Network", text.data(), record.get(), sizeof *record, &used), 1);
    EXPECT_EQ(used, static_cast<int32_t>(sizeof *record));
    ASSERT_EQ(record->nInterfaceNum, 1);
    OCFG_NET_INTERFACE& eth0 = record->stuInterfaces[0];
    EXPECT_STREQ(eth0.szName, "eth0");
    // The emulator reports the loopback address it is reached on.
    EXPECT_STREQ(eth0.szIP, "127.0.0.1");
    EXPECT_STREQ(eth0.szSubnetMask, "255.0.0.0");
    EXPECT_STREQ(record->szDefInterface, "eth0");

    std::strcpy(eth0.szIP, "10.20.30.40");
    std::strcpy(eth0.szSubnetMask, "255.255.255.0");
    std::strcpy(eth0.szGateway, "10.20.30.1");
    eth0.bDhcpEnable = 0;
    std::vector<char> packed(10240);
    ASSERT_EQ(OCFG_Pack("Network", record.get(), sizeof *record, packed.data(), 10240), 1);
    int32_t restart = -1;
    ASSERT_EQ(ONET_SetConfig(handle, "Network", 0, packed.data(), 10240, &error, &restart, 3000), 1);
    EXPECT_EQ(restart, 0);

    // The emulator's stored configuration shows that the packed values reached the device.
    const Json::Value network = State()["config"]["Network"];
    EXPECT_EQ(network["eth0"]["IPAddress"].asString(), "10.20.30.40");
    EXPECT_EQ(network["eth0"]["SubnetMask"].asString(), "255.255.255.0");
    EXPECT_EQ(network["eth0"]["DefaultGateway"].asString(), "10.20.30.1");
    EXPECT_FALSE(network["eth0"]["DhcpEnable"].asBool());
    EXPECT_EQ(network["DefaultInterface"].asString(), "eth0");
    EXPECT_EQ(ONET_Logout(handle), 1);
}

TEST_F(Ostrynet, RefusedAndUnansweredRequestsAndShortBuffers) {
    const uint32_t handle = Login();
    ASSERT_NE(handle, 0u);
    char small[8];
    int32_t error = 0;
    // Eight bytes cannot hold the Network table, so the call fails with
    // ONET_ERROR_BUFFER_TOO_SMALL.
    EXPECT_EQ(ONET_GetConfig(handle, "Network", 0, small, sizeof small, &error, 3000), 0);
    EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_BUFFER_TOO_SMALL);

    std::vector<char> text(32768);
    EXPECT_EQ(ONET_GetConfig(handle, "NoSuchTable", 0, text.data(), 32768, &error, 3000), 0);
    EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_INVALID_ANSWER);
    // The error out-value carries the device's own refusal code.
    EXPECT_EQ(error, 0x10000004);

    Json::Value mute;
    mute["kind"] = "mute";
    mute["on"] = "configManager.getConfig";
    Emulator().Call("fault", mute);
    // The muted request runs into the 150 ms timeout.
    EXPECT_EQ(ONET_GetConfig(handle, "Network", 0, text.data(), 32768, &error, 150), 0);
    EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_TIMEOUT);
    Emulator().Call("clear_faults");
    // The late answer of the muted request never comes; the next request gets its own.
    EXPECT_EQ(ONET_GetConfig(handle, "Network", 0, text.data(), 32768, &error, 3000), 1);

    // The emulator drops the connection when it receives the reboot request.
    Json::Value close;
    close["kind"] = "close";
    close["on"] = "magicBox.reboot";
    Emulator().Call("fault", close);
    EXPECT_EQ(ONET_Reboot(handle), 0);
    EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_CONNECTION_LOST);
    // Logout still succeeds on a handle whose connection was lost.
    EXPECT_EQ(ONET_Logout(handle), 1);
}

TEST_F(Ostrynet, AccessFilterRecordReachesTheDevice) {
    const uint32_t handle = Login();
    ASSERT_NE(handle, 0u);
    std::vector<char> text(262144);
    // Channel -1 is used for this table, both when reading and when writing it.
    ASSERT_EQ(ONET_GetConfig(handle, "AccessFilter", -1, text.data(), 262144, nullptr, 5000), 1);
    auto record = std::make_unique<OCFG_ACCESS_FILTER>();
    ASSERT_EQ(OCFG_Parse("AccessFilter", text.data(), record.get(), sizeof *record, nullptr), 1);
    EXPECT_EQ(record->bEnable, 0);

    // The record is cleared and filled from scratch, so only the two banned ranges remain.
    std::memset(record.get(), 0, sizeof *record);
    record->dwSize = sizeof *record;
    record->bEnable = 1;
    // nMode 0 packs as "Type":"BannedList".
    record->nMode = 0;
    record->nBannedCount = 2;
    std::strcpy(record->szBanned[0], "10.0.0.1-10.0.0.9");
    std::strcpy(record->szBanned[1], "10.0.1.5-10.0.1.5");
    record->bBannedEnable[0] = record->bBannedEnable[1] = 1;
    ASSERT_EQ(OCFG_Pack("AccessFilter", record.get(), sizeof *record, text.data(), 262144), 1);
    ASSERT_EQ(ONET_SetConfig(handle, "AccessFilter", -1, text.data(), 262144, nullptr, nullptr, 5000), 1);

    const Json::Value filter = State()["config"]["AccessFilter"];
    EXPECT_TRUE(filter["Enable"].asBool());
    EXPECT_EQ(filter["Type"].asString(), "BannedList");
    ASSERT_EQ(filter["BannedList"].size(), 2u);
    EXPECT_EQ(filter["BannedList"][1]["Address"].asString(), "10.0.1.5-10.0.1.5");
    EXPECT_EQ(filter["TrustList"].size(), 0u);
    ONET_Logout(handle);
}

TEST_F(Ostrynet, UserListAndPasswordChange) {
    const uint32_t handle = Login();
    ASSERT_NE(handle, 0u);
    auto list = std::make_unique<ONET_USER_LIST>();
    std::memset(list.get(), 0, sizeof *list);
    list->dwSize = sizeof *list;
    ASSERT_EQ(ONET_QueryUserList(handle, list.get(), nullptr, 1000), 1);
    ASSERT_EQ(list->dwUserCount, 3u);
    EXPECT_STREQ(list->users[1].szName, "operator");
    // The user list comes back with empty passwords.
    EXPECT_EQ(list->users[1].szPassword[0], '\0');

    ONET_USER_ENTRY oldEntry = list->users[1];
    ONET_USER_ENTRY newEntry = list->users[1];
    std::strcpy(oldEntry.szPassword, "not-it");
    std::strcpy(newEntry.szPassword, "Fresh-pass9");
    // Operation 6 with the wrong old password is refused with ONET_ERROR_OLD_PASSWORD, and the
    // stored password stays as it was.
    EXPECT_EQ(ONET_OperateUser(handle, 6, &newEntry, &oldEntry, nullptr, 1000), 0);
    EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_OLD_PASSWORD);
    std::strcpy(oldEntry.szPassword, "op-pass-7");
    EXPECT_EQ(ONET_OperateUser(handle, 6, &newEntry, &oldEntry, nullptr, 1000), 1);
    // With the right old password the emulator now holds the new password.
    EXPECT_EQ(State()["users"][1]["password"].asString(), "Fresh-pass9");
    ONET_Logout(handle);
}

TEST_F(Ostrynet, DeviceRecordCameraStatesAndReboot) {
    const uint32_t handle = Login();
    ASSERT_NE(handle, 0u);
    char record[212] = {};
    int32_t returned = 0;
    ASSERT_EQ(ONET_QueryDeviceRecord(handle, 1, 0, record, sizeof record, &returned, 15000), 1);
    EXPECT_EQ(returned, 212);
    EXPECT_EQ(record[181], 1);

    Json::Value channels;
    channels["video_inputs"] = 2;
    channels["camera_states"].append("Connected");
    channels["camera_states"].append("Unconnected");
    Configure("channels", channels);
    ONET_CAMERA_STATE_IN in{};
    in.dwSize = sizeof in;
    in.nChannelCount = 1;
    // A single channel entry of -1 is asked for; both configured cameras come back.
    in.nChannels[0] = -1;
    std::vector<ONET_CAMERA_STATE_INFO> states(2);
    // Positional initialisation: size, a zero, room for 2 entries, and the array that receives
    // them.
    ONET_CAMERA_STATE_OUT out{sizeof out, 0, 2, states.data()};
    ASSERT_EQ(ONET_QueryCameraState(handle, 14, &in, &out, nullptr, 1000), 1);
    ASSERT_EQ(out.nValidNum, 2);
    // "Connected" is reported as 2 and "Unconnected" as 3.
    EXPECT_EQ(states[0].emConnectionState, 2);
    EXPECT_EQ(states[1].emConnectionState, 3);

    EXPECT_EQ(ONET_Reboot(handle), 1);
    EXPECT_EQ(State()["reboots"].asInt(), 1);
    ONET_Logout(handle);
}

// Collects the progress callbacks of one upgrade.
struct Progress {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int32_t, int32_t>> calls;
    bool finished = false;

    // Each call is recorded under the mutex; the upgrade counts as finished once a is 0 and b is
    // negative.
    static void Callback(uint32_t, uint32_t, int32_t a, int32_t b, void* user) {
        auto* self = static_cast<Progress*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->calls.emplace_back(a, b);
        if (a == 0 && b < 0) self->finished = true;
        self->changed.notify_all();
    }
    bool WaitFinished() {
        std::unique_lock<std::mutex> lock(mutex);
        // Returns false if the finishing call has not come within 10 s.
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return finished; });
    }
};

TEST_F(Ostrynet, FirmwareUpgradeReportsSentThenTheOutcome) {
    const std::string file = (std::filesystem::temp_directory_path() / "onet_fw.bin").string();
    {
        std::ofstream out(file, std::ios::binary);
        std::vector<char> bytes(150000, 'f');
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    for (const char* outcome : {"succeed", "fail"}) {
        SCOPED_TRACE(outcome);
        Json::Value upgrade;
        upgrade["outcome"] = outcome;
        // polls and outcome set how the emulator's upgrade ends, either "succeed" or "fail".
        upgrade["polls"] = 1;
        Configure("upgrade", upgrade);
        const uint32_t handle = Login();
        ASSERT_NE(handle, 0u);
        Progress progress;
        // A file that cannot be opened fails at start with ONET_ERROR_OPEN_FILE, and no upgrade
        // handle is returned.
        EXPECT_EQ(ONET_StartUpgrade(handle, 1, "/no/such/firmware.bin", Progress::Callback, &progress), 0u);
        EXPECT_EQ(ONET_GetLastError(), ONET_ERROR_OPEN_FILE);
        const uint32_t upgradeHandle = ONET_StartUpgrade(handle, 1, file.c_str(), Progress::Callback, &progress);
        ASSERT_NE(upgradeHandle, 0u);
        ASSERT_EQ(ONET_SendUpgrade(upgradeHandle), 1);
        ASSERT_TRUE(progress.WaitFinished());
        EXPECT_EQ(ONET_StopUpgrade(upgradeHandle), 1);
        std::lock_guard<std::mutex> lock(progress.mutex);
        ASSERT_GE(progress.calls.size(), 2u);
        EXPECT_EQ(progress.calls[progress.calls.size() - 2].first, -1);
        // The last call is (0, -1) when the upgrade succeeds and (0, -2) when it fails; the call
        // before it has -1 as its first value.
        EXPECT_EQ(progress.calls.back(), std::make_pair(0, std::string(outcome) == "succeed" ? -1 : -2));
        // Both outcomes come only after the emulator has received all 150000 bytes of the file.
        EXPECT_EQ(State()["upgrade"]["received"].asInt(), 150000);
        ONET_Logout(handle);
    }
    std::filesystem::remove(file);
}

}  // namespace
