// The control command against the emulated IP camera: reboot with the loss and return of the
// connection, the command table's bounds and the smallest input record, configuration restore,
// and the firmware upgrade with its pieces, progress, cancel, stop and logout.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Quenbry/modules/control/ControlTestSupport.h"
#include "core/Manager.h"
#include "modules/control/ControlFunMdl.h"

namespace {

using controltest::ControlFixture;
using controltest::Reports;
using testsupport::DeviceEmulator;

// Built once, on the first call, from the "ipcamera" profile, and shared by every test in this
// binary; SetUp resets it before each test, so nothing a test sets on the device carries over to
// the next.
DeviceEmulator& Camera() {
    static DeviceEmulator emulator([] {
        DeviceEmulator::Options options;
        options.profile = controltest::ProfilePath("ipcamera");
        return options;
    }());
    return emulator;
}

// Copies each QB_UpgradeState as the callback receives it, so a test can compare the values after
// the library's thread has gone on.
struct UpgradeReport {
    uint32_t size;
    int32_t state;
    int32_t percent;
    uint32_t total;
    uint32_t sent;
    void* handle;
};

// The upgrade callback has no link to the fixture other than this pointer. SetUp points it at the
// current test's `reports`, so OnUpgrade always writes into the running fixture.
Reports<UpgradeReport>* g_upgradeReports = nullptr;
// -1 leaves every report as the library sent it; any value of 0 or more is written back into the
// state the library passed. It is atomic because the test writes it while the library's thread
// reads it.
std::atomic<int32_t> g_rewriteState{-1};

// Records first and rewrites afterwards, so `reports` holds what the library sent while the
// library sees the rewritten state once the call returns. The user pointer (the fixture) is not
// read.
void OnUpgrade(QB_HANDLE, QB_UpgradeState* state, void*) {
    g_upgradeReports->Add({state->dwSize, state->nState, state->nPercent, state->nTotal, state->nSent, state->hUpgrade});
    if (g_rewriteState.load() >= 0) state->nState = g_rewriteState.load();
}

struct DisconnectLog {
    Reports<int32_t> states;
};

// `user` must be a DisconnectLog: each reported connection state is appended to it in arrival
// order.
int32_t OnDisconnect(QB_HANDLE, int32_t state, const char*, int32_t, void* user) {
    static_cast<DisconnectLog*>(user)->states.Add(state);
    return 0;
}

class ControlDeviceTest : public ControlFixture {
protected:
    DeviceEmulator& Device() override { return Camera(); }
    // The firmware file name carries the process id, so test binaries running at the same time
    // write separate files.
    void SetUp() override {
        Camera().Reset();
        g_upgradeReports = &reports;
        g_rewriteState = -1;
        firmware = std::filesystem::temp_directory_path() / ("fw-" + std::to_string(getpid()) + ".bin");
        // 40000 bytes give the upgrade tests their piece sizes: 16384 + 16384 + 7232.
        std::ofstream(firmware, std::ios::binary) << std::string(40000, 'F');
    }
    // The base TearDown logs out first, which ends any upgrade still running. Only then is the
    // file removed and nullptr handed to SetUpgradeClock, so the clock one test injects is not
    // left on the shared control module.
    void TearDown() override {
        ControlFixture::TearDown();
        std::filesystem::remove(firmware);
        static_cast<CControlFunMdl*>(GetManager().Module(kSlotControl))->SetUpgradeClock(nullptr);
    }

    // The fixture itself goes in as the user pointer. A null handle means failure, and
    // QB_GetLastError then holds the reason.
    QB_HANDLE StartUpgrade(const char* path) {
        QB_UpgradeParam param{sizeof(QB_UpgradeParam), path, &OnUpgrade, this};
        return QB_StartUpgrade(login, &param, nullptr, 0);
    }

    // The device holds back its answer to every piece by this long.
    static void SlowPieces(int ms) {
        Json::Value slow;
        slow["kind"] = "delay";
        slow["on"] = "upgrader.appendData";
        slow["ms"] = ms;
        // SetUp resets the device before every test, so this delay holds only for the test that
        // asks for it.
        Camera().Call("fault", slow);
    }

    Reports<UpgradeReport> reports;
    // A member, so that it outlives the logout in TearDown: the library's event thread may
    // still report the connection's state until then.
    DisconnectLog disconnects;
    // Written afresh in SetUp and deleted in TearDown.
    std::filesystem::path firmware;
};

// With `restart_drops` the emulator drops the connection when it restarts. Passing a disconnect
// callback to Login also turns on auto reconnect, so the log is expected to read 0 and then 1,
// with up to 20 s allowed for the reconnect.
TEST_F(ControlDeviceTest, RebootIsRecordedAndTheConnectionIsLostAndRegained) {
    Json::Value drops;
    drops["restart_drops"] = true;
    Configure(drops);
    DisconnectLog& log = disconnects;
    Login(&OnDisconnect, &log);
    ASSERT_TRUE(Control(QB_CTRL_REBOOT, nullptr)) << std::hex << QB_GetLastError();
    EXPECT_EQ(Camera().Call("state")["reboots"].asInt(), 1);
    ASSERT_TRUE(log.states.WaitForCount(2, 20000));
    EXPECT_EQ(log.states.Values(), (std::vector<int32_t>{0, 1}));
    // The command ran on a magicBox instance of its own (the device restarted before its end).
    EXPECT_EQ(Sent("magicBox.factory.instance").size(), 1u);
    // Waits until at least one reboot request has arrived, then expects a nonzero `object` in it.
    EXPECT_GT(Sent("magicBox.reboot", 1)[0]["json"]["object"].asUInt(), 0u);
}

// 36 and -1 both fall outside the command table. Each is refused with QB_ERROR_UNKNOWN_TYPE before
// any instance is made on the device.
TEST_F(ControlDeviceTest, CommandTableBoundsAndTheSmallestInputRecord) {
    Login();
    EXPECT_FALSE(Control(36, nullptr));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_UNKNOWN_TYPE);
    EXPECT_FALSE(Control(-1, nullptr));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_UNKNOWN_TYPE);
    EXPECT_EQ(Sent("magicBox.factory.instance").size(), 0u);

    // A record of 4 bytes carries neither type nor parameter: the type is 0, a reboot.
    struct { uint32_t dwSize; int32_t type; void* param; } shortest{4, QB_CTRL_SHUTDOWN, reinterpret_cast<void*>(1)};
    // The emulator counts a reboot, not a shutdown: only `dwSize` was read, and the pointer 1 is
    // never followed.
    ASSERT_TRUE(QB_ControlDevice(login, reinterpret_cast<const QB_ControlTypeParam*>(&shortest), nullptr, 0));
    EXPECT_EQ(Camera().Call("state")["reboots"].asInt(), 1);
    // With 8 bytes the type is read but the parameter is not (null, so restore refuses).
    struct { uint32_t dwSize; int32_t type; void* param; } typed{8, QB_CTRL_RESTORE_CONFIG, reinterpret_cast<void*>(1)};
    EXPECT_FALSE(QB_ControlDevice(login, reinterpret_cast<const QB_ControlTypeParam*>(&typed), nullptr, 0));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    // A record whose size is 0 is refused outright as an invalid parameter.
    QB_ControlTypeParam empty{0, 0, nullptr};
    EXPECT_FALSE(QB_ControlDevice(login, &empty, nullptr, 0));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    // The full-size record is read whole, so this time the shutdown does run.
    EXPECT_TRUE(Control(QB_CTRL_SHUTDOWN, nullptr));
    EXPECT_EQ(Camera().Call("state")["shutdowns"].asInt(), 1);
}

// The device answers the instance request with an error. The library reports QB_ERROR_NO_INSTANCE
// and sends neither a destroy nor the reboot itself.
TEST_F(ControlDeviceTest, RebootWithoutAnInstanceSendsNoDestroy) {
    Login();
    Json::Value refuse;
    refuse["method"] = "magicBox.factory.instance";
    refuse["mode"] = "error";
    refuse["code"] = 0x10000004;
    Camera().Call("set_answer", refuse);
    EXPECT_FALSE(Control(QB_CTRL_REBOOT, nullptr));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NO_INSTANCE);
    EXPECT_EQ(Sent("magicBox.destroy").size(), 0u);
    EXPECT_EQ(Sent("magicBox.reboot").size(), 0u);
}

TEST_F(ControlDeviceTest, RestoreReachesTheConfigurationModule) {
    Login();
    // The names are split at "&&", so the request's second name is "Encode".
    QB_RestoreConfigParam names{sizeof(QB_RestoreConfigParam), "Network&&Encode"};
    ASSERT_TRUE(Control(QB_CTRL_RESTORE_CONFIG, &names)) << std::hex << QB_GetLastError();
    const Json::Value restore = Sent("configManager.restore", 1);
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_EQ(restore[0]["json"]["params"]["names"][1].asString(), "Encode");
    // With a null name list, restore sends configManager.deleteFile instead. ExpectInstancesEnded
    // then checks that every configManager instance made here was destroyed.
    QB_RestoreConfigParam none{sizeof(QB_RestoreConfigParam), nullptr};
    ASSERT_TRUE(Control(QB_CTRL_RESTORE_CONFIG, &none));
    EXPECT_EQ(Sent("configManager.deleteFile", 1).size(), 1u);
    ExpectInstancesEnded("configManager");
}

// The 40000 bytes go in three pieces, giving five reports: one at state 0 with the total, three
// progress reports, and one final report at state 5 with 100 percent.
TEST_F(ControlDeviceTest, FirmwareGoesInThreePiecesWithProgressAndOneFinalReport) {
    Login();
    QB_HANDLE upgrade = StartUpgrade(firmware.c_str());
    ASSERT_NE(upgrade, nullptr) << std::hex << QB_GetLastError();
    ASSERT_TRUE(QB_ExecuteUpgrade(upgrade));
    ASSERT_TRUE(reports.WaitForCount(5));
    const std::vector<UpgradeReport> got = reports.Values();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].state, 0);
    EXPECT_EQ(got[0].total, 40000u);
    // The percents are rounded down: 16384/40000 gives 40.96, so 40, and 32768/40000 gives 81.92,
    // so 81. The last piece reads 99 rather than 100, which only the final report carries.
    const int32_t percents[] = {40, 81, 99};
    const uint32_t sent[] = {16384, 32768, 40000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[1 + i].state, 1);
        EXPECT_EQ(got[1 + i].size, sizeof(QB_UpgradeState));
        EXPECT_EQ(got[1 + i].percent, percents[i]);
        EXPECT_EQ(got[1 + i].sent, sent[i]);
        EXPECT_EQ(got[1 + i].handle, upgrade);
    }
    EXPECT_EQ(got[4].state, 5);
    EXPECT_EQ(got[4].percent, 100);
    const Json::Value pieces = Camera().Call("state")["upgrade"]["pieces"];
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0]["length"].asInt(), 16384);
    EXPECT_EQ(pieces[1]["length"].asInt(), 16384);
    EXPECT_EQ(pieces[2]["length"].asInt(), 7232);
    EXPECT_EQ(pieces[2]["totalLength"].asInt(), 40000);
    EXPECT_EQ(Sent("upgrader.execute", 1).size(), 1u);
    // Installed: a stop now only ends the device's upgrader.
    EXPECT_FALSE(QB_StopUpgrade(upgrade));
    EXPECT_EQ(Sent("upgrader.cancel").size(), 0u);
    EXPECT_EQ(Sent("upgrader.destroy", 1).size(), 1u);
    // The stop after installation added no report.
    EXPECT_EQ(reports.Values().size(), 5u);
}

// Each piece answer is held back 300 ms. The stop therefore arrives while the second piece is
// still outstanding, so fewer than three pieces reach the device and upgrader.execute is never
// sent.
TEST_F(ControlDeviceTest, CancelInTheMiddleStopsSendingAndReports) {
    Login();
    // The second piece is held back by the device long enough for the stop to come first.
    SlowPieces(300);
    QB_HANDLE upgrade = StartUpgrade(firmware.c_str());
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(QB_ExecuteUpgrade(upgrade));
    // Two reports are the start report and the first piece's progress report.
    ASSERT_TRUE(reports.WaitForCount(2));  // the first piece went
    EXPECT_TRUE(QB_StopUpgrade(upgrade)) << std::hex << QB_GetLastError();
    const std::vector<UpgradeReport> got = reports.Values();
    // A stop during sending ends with a last report at state 6.
    EXPECT_EQ(got.back().state, 6);
    EXPECT_LT(Sent("upgrader.appendData").size(), 3u);
    EXPECT_EQ(Sent("upgrader.execute").size(), 0u);
    EXPECT_EQ(Sent("upgrader.cancel", 1).size(), 1u);
    EXPECT_EQ(Sent("upgrader.destroy", 1).size(), 1u);
    // Compares the reports seen right after the stop with those seen now, after the device checks.
    EXPECT_EQ(got.size(), reports.Values().size()) << "no report after the stop";
}

// A missing path and a directory both fail to open. An empty file opens but is refused as
// unusable. In none of the cases does anything reach the device or the callback.
TEST_F(ControlDeviceTest, MissingEmptyOrUnreadableFirmwareFailsBeforeAnythingIsSent) {
    Login();
    const std::filesystem::path empty = firmware.string() + ".empty";
    std::ofstream(empty).close();
    struct Case {
        std::string path;
        int32_t error;
    };
    const Case cases[] = {{firmware.string() + ".missing", QB_ERROR_LOCAL_FILE_OPEN},
                          {std::filesystem::temp_directory_path().string(), QB_ERROR_LOCAL_FILE_OPEN},
                          {empty.string(), QB_ERROR_LOCAL_FILE_UNUSABLE}};
    for (const Case& c : cases) {
        EXPECT_EQ(StartUpgrade(c.path.c_str()), nullptr) << c.path;
        EXPECT_EQ(QB_GetLastError(), c.error) << c.path;
    }
    std::filesystem::remove(empty);
    EXPECT_EQ(Sent("upgrader.factory.instance").size(), 0u);
    EXPECT_TRUE(reports.Values().empty());
    int bogus = 0;
    // A pointer the library never handed out is refused as an invalid handle.
    EXPECT_FALSE(QB_ExecuteUpgrade(&bogus));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

// Nothing has been sent yet, so the stop returns false. No cancel goes out; only the device's
// upgrader is destroyed.
TEST_F(ControlDeviceTest, StopBeforeExecuteOnlyEndsTheUpgrader) {
    Login();
    QB_HANDLE upgrade = StartUpgrade(firmware.c_str());
    ASSERT_NE(upgrade, nullptr);
    EXPECT_FALSE(QB_StopUpgrade(upgrade));
    EXPECT_EQ(Sent("upgrader.cancel").size(), 0u);
    EXPECT_EQ(Sent("upgrader.destroy", 1).size(), 1u);
}

// Pieces are slowed by 200 ms, so the logout comes while sending is under way. It must return
// within 5 s, leave no upgrade task in the module and turn the upgrade handle invalid.
TEST_F(ControlDeviceTest, LogoutDuringAnUpgradeEndsItWithoutAHang) {
    Login();
    SlowPieces(200);
    QB_HANDLE upgrade = StartUpgrade(firmware.c_str());
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(QB_ExecuteUpgrade(upgrade));
    ASSERT_TRUE(reports.WaitForCount(2));
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_TRUE(QB_Logout(login));
    // Cleared so the fixture's TearDown does not log out a second time.
    login = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
    EXPECT_EQ(static_cast<CControlFunMdl*>(GetManager().Module(kSlotControl))->UpgradeTaskCount(), 0u);
    EXPECT_FALSE(QB_StopUpgrade(upgrade));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(Sent("upgrader.execute").size(), 0u);
}

// The device holds one piece for 1500 ms. The stop must still return within 1400 ms, because the
// injected clock says at once that its wait is over.
TEST_F(ControlDeviceTest, StopWaitsForTheSendingThreadOnlySoLong) {
    Login();
    // The device sits on a piece; the injected clock says the wait is over at once.
    SlowPieces(1500);
    // Static, so the captureless lambda handed to the module can reach it. Each reading jumps a
    // whole kUpgradeStopWaitMs past the last, so the first check after the wait begins already
    // finds it expired.
    static std::atomic<uint32_t> now{0};
    static_cast<CControlFunMdl*>(GetManager().Module(kSlotControl))->SetUpgradeClock([] {
        return now += CControlFunMdl::kUpgradeStopWaitMs;
    });
    QB_HANDLE upgrade = StartUpgrade(firmware.c_str());
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(QB_ExecuteUpgrade(upgrade));
    Json::Value wait;
    wait["method"] = "upgrader.appendData";
    // Returns once the device holds an appendData, so the stop comes while the sending thread sits
    // in that piece.
    Camera().Call("wait", wait);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_TRUE(QB_StopUpgrade(upgrade));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1400));
    EXPECT_EQ(reports.Values().back().state, 6);
    // The thread left behind ends after its piece without reporting: the logout waits for the
    // device reference that piece holds, and frees the task.
    const size_t reported = reports.Values().size();
    EXPECT_TRUE(QB_Logout(login));
    login = nullptr;
    EXPECT_EQ(reports.Values().size(), reported);
    // Only the held piece ever reached the device.
    EXPECT_EQ(Sent("upgrader.appendData", 1).size(), 1u);
}

// Every report is rewritten to state 5. The library therefore treats the upgrade as installed, and
// the stop returns false without sending a cancel.
TEST_F(ControlDeviceTest, ACallbackThatRewritesTheStateDecidesWhatAStopDoes) {
    Login();
    g_rewriteState = 5;  // every report is taken back as "installed"
    QB_HANDLE upgrade = StartUpgrade(firmware.c_str());
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(QB_ExecuteUpgrade(upgrade));
    ASSERT_TRUE(reports.WaitForCount(5));
    EXPECT_FALSE(QB_StopUpgrade(upgrade));
    EXPECT_EQ(Sent("upgrader.cancel").size(), 0u);
}

}  // namespace
