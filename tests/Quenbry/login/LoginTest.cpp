// QB_Login, QB_StartLogin / QB_StopLogin, QB_Logout and the reconnection login against the
// device emulator over real TCP on loopback, through the library's exports.
#include <gtest/gtest.h>
#include <json/json.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/DeviceFunMdl.h"
#include "Net/IocpEngine.h"
#include "exports/LastError.h"
#include "core/Manager.h"
#include "quenbry/quenbry.h"
#include "support/EmulatorTest.h"

namespace {

using testsupport::EmulatorTest;

// What the host's callbacks saw, with a wait on a condition instead of a sleep.
struct HostEvents {
    // Guards every vector below and is the mutex that changed waits with; the callbacks may run on
    // threads other than the test's, so each push and each predicate read happens under it.
    std::mutex lock;
    std::condition_variable changed;
    // Connection states passed to OnDisconnect, in arrival order; the reconnection test expects 0
    // and then 1.
    std::vector<int32_t> states;
    // This vector, loginErrors and deviceTypes each gain one entry per OnLoginResult call, so
    // index i of all three describes the same call.
    std::vector<int32_t> loginResults;
    std::vector<int32_t> loginErrors;
    std::vector<std::string> deviceTypes;

    // The predicate gets the struct itself, so it reads the vectors while the lock is held.
    template <class Pred>
    bool WaitFor(Pred pred, int milliseconds) {
        std::unique_lock<std::mutex> guard(lock);
        // wait_for with a predicate rechecks it on each notification and on spurious wakeups, and
        // returns false only if the time runs out with the predicate still false.
        return changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return pred(*this); });
    }
};

// user is the HostEvents that Param put into pDisconnectUser; the state is recorded and all
// waiters are woken.
int32_t OnDisconnect(QB_HANDLE, int32_t state, const char*, int32_t, void* user) {
    auto* events = static_cast<HostEvents*>(user);
    std::lock_guard<std::mutex> guard(events->lock);
    events->states.push_back(state);
    events->changed.notify_all();
    return 0;
}

// The device type is copied into a std::string, so the entry stays valid after the callback
// returns; record is dereferenced, so each call here must pass one.
void OnLoginResult(QB_HANDLE, const char*, int32_t, int32_t result, const QB_DeviceLoginResult* record, void* user) {
    auto* events = static_cast<HostEvents*>(user);
    std::lock_guard<std::mutex> guard(events->lock);
    events->loginResults.push_back(result);
    events->loginErrors.push_back(record->nError);
    events->deviceTypes.push_back(record->szDeviceType);
    events->changed.notify_all();
}

// Starts the library once for the whole suite; each test gets a fresh events member that the
// callbacks write into.
class LoginTest : public EmulatorTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }
    // A test that failed half-way leaves no device behind whose callbacks outlive its events.
    void TearDown() override {
        // TearDown runs before the fixture, and with it events, is destroyed, so stopping and
        // restarting the device module ends any device still calling back into events.
        CDeviceFunMdl* devices = GetManager().DeviceModule();
        devices->Stop();
        devices->Start();
    }

    // Defaults are the admin credentials; the disconnect callback always points at this test's
    // events.
    QB_DeviceLoginParam Param(const char* user = "admin", const char* password = "admin123", int32_t noProbe = 0) {
        QB_DeviceLoginParam param{};
        param.dwSize = sizeof(param);
        param.szAddress = "127.0.0.1";
        param.nPort = Emulator().Port();
        param.szUserName = user;
        param.szPassword = password;
        param.bNoProbe = noProbe;
        param.pfnDisconnect = &OnDisconnect;
        // events lives as long as the fixture, which outlasts every device because TearDown stops
        // the module first.
        param.pDisconnectUser = &events;
        return param;
    }

    // Only dwSize is set; every other field starts at zero, so a field the library leaves alone
    // reads as 0.
    static QB_DeviceLoginResult EmptyResult() {
        QB_DeviceLoginResult result{};
        result.dwSize = sizeof(result);
        return result;
    }

    // Each call fetches the emulator's whole record again and keeps the messages of one method in
    // record order, so a count reflects everything received up to that moment.
    static Json::Value Messages(const char* method) {
        Json::Value all = Emulator().Call("record")["messages"];
        Json::Value picked(Json::arrayValue);
        for (const Json::Value& message : all)
            if (message["method"].asString() == method) picked.append(message);
        return picked;
    }

    HostEvents events;
};

// The static_asserts fail the build, not the run; SUCCEED only gives the test a body that reports
// a pass.
TEST_F(LoginTest, RecordSizesAreTheDocumentedOnes) {
    static_assert(sizeof(QB_DeviceLoginResult) == 156);
    static_assert(offsetof(QB_DeviceLoginResult, szDeviceType) == 16);
    static_assert(offsetof(QB_DeviceLoginResult, bHasVideoInputs) == 80);
    static_assert(offsetof(QB_DeviceLoginResult, szLocalAddress) == 108);
    SUCCEED();
}

// Default Param leaves bNoProbe at 0; the test then checks that the logged-in session ended up on
// the port the emulator names "login".
TEST_F(LoginTest, ProbeRedirectsToTheNamedPortAndTheTwoStagesCarryIdsOneAndTwo) {
    QB_DeviceLoginParam param = Param();
    QB_DeviceLoginResult result = EmptyResult();
    QB_HANDLE handle = QB_Login(&param, &result);
    ASSERT_NE(handle, nullptr) << "error " << result.nError;
    EXPECT_EQ(result.nError, 0);
    EXPECT_STREQ(result.szLocalAddress, "127.0.0.1");
    // What the device was asked right after the login.
    EXPECT_EQ(result.nTypeRecordSize, 0u);
    EXPECT_STREQ(result.szDeviceType, "IPC-T100");
    EXPECT_EQ(result.nDeviceClass, 3u);
    EXPECT_EQ(result.bHasVideoInputs, 1);
    EXPECT_EQ(result.nVideoInputs, 1);
    EXPECT_EQ(result.bHasRemoteDecode, 1);
    EXPECT_EQ(result.nRemoteDecodeChannels, 0);
    EXPECT_EQ(result.nAlarmInputs, 2);
    EXPECT_EQ(result.nAlarmOutputs, 1);

    const Json::Value sessions = Emulator().Call("sessions")["connections"];
    bool onLoginPort = false;
    for (const Json::Value& c : sessions)
        if (c["logged_in"].asBool()) onLoginPort = c["port"].asString() == "login";
    EXPECT_TRUE(onLoginPort) << sessions.toStyledString();

    // Two stages: the first goes out with request id 1 and session 0, the second with request id 2
    // and a non-zero session equal to the session in its own JSON body.
    const Json::Value logins = Messages("global.login");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0]["request_id"].asUInt(), 1u);
    EXPECT_EQ(logins[0]["session"].asUInt(), 0u);
    EXPECT_EQ(logins[1]["request_id"].asUInt(), 2u);
    EXPECT_NE(logins[1]["session"].asUInt(), 0u);
    EXPECT_EQ(logins[1]["session"].asUInt(), logins[1]["json"]["session"].asUInt());

    EXPECT_EQ(QB_Logout(handle), 1);
    // A handle stops being valid once logged out, so the second logout fails with
    // QB_ERROR_INVALID_HANDLE.
    EXPECT_EQ(QB_Logout(handle), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    // The "wait" command returns ok once the emulator has received a global.logout; the lambda
    // only builds its argument in place.
    ASSERT_TRUE(Emulator().Command("wait", [] {
        Json::Value a;
        a["method"] = "global.logout";
        return a;
    }())["ok"].asBool());
}

TEST_F(LoginTest, EachAuthorityTypeLogsIn) {
    // Emulator().Reset before each authority keeps one round's configuration and sessions from
    // reaching the next; every login here sets bNoProbe.
    for (const char* authority : {"Default", "OldDigest", "Basic"}) {
        SCOPED_TRACE(authority);
        Emulator().Reset();
        Json::Value args;
        args["profile"]["authority"] = authority;
        Emulator().Call("configure", args);
        QB_DeviceLoginParam param = Param("operator", "op-pass-7", 1);
        QB_DeviceLoginResult result = EmptyResult();
        QB_HANDLE handle = QB_Login(&param, &result);
        ASSERT_NE(handle, nullptr) << "error " << result.nError;
        EXPECT_EQ(QB_Logout(handle), 1);
    }
}

// A refused login returns null and gives the device's number in result.nError, but the last error
// keeps whatever it held: it is seeded with 0x12345 and must read back the same.
TEST_F(LoginTest, RefusalsGiveTheLoginErrorNumberAndLeaveTheLastError) {
    struct Case {
        const char* user;
        const char* password;
        int32_t error;
    };
    const Case cases[] = {{"admin", "wrong", 1}, {"nobody", "x", 2}, {"locked", "locked123", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        QB_DeviceLoginParam param = Param(c.user, c.password, 1);
        QB_DeviceLoginResult result = EmptyResult();
        SetSdkLastError(0x12345);
        EXPECT_EQ(QB_Login(&param, &result), nullptr);
        EXPECT_EQ(result.nError, c.error);
        EXPECT_EQ(QB_GetLastError(), 0x12345);
    }
}

// Unlike refusals, these failures come before any device answer and each sets its own last error.
TEST_F(LoginTest, FailuresBeforeTheDeviceAnswersSetTheirLastErrors) {
    QB_DeviceLoginResult result = EmptyResult();
    // A null parameter record is rejected with QB_ERROR_INVALID_PARAM before any connection is
    // made.
    EXPECT_EQ(QB_Login(nullptr, &result), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);

    Json::Value refuse;
    refuse["profile"]["probe"] = "refuse";
    Emulator().Call("configure", refuse);
    QB_DeviceLoginParam param = Param();
    EXPECT_EQ(QB_Login(&param, &result), nullptr);
    EXPECT_EQ(result.nError, 31);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_LOGIN_PROBE_REFUSED);

    // A 300 ms wait makes the unanswered login end quickly; line-by-line it is put back to 5000 ms
    // before the connect test so later tests do not run with it.
    QB_NetworkParam shortWait{};
    shortWait.dwSize = sizeof(shortWait);
    shortWait.nWaitTime = 300;
    QB_SetNetworkParam(&shortWait);
    Json::Value none;
    none["stage1"] = "none";
    none["stage2"] = "default";
    // Stage one is set to "none" and stage two to "default"; with the short wait this ends in
    // QB_ERROR_LOGIN_TIMEOUT.
    Emulator().Call("set_login", none);
    param = Param("admin", "admin123", 1);
    EXPECT_EQ(QB_Login(&param, &result), nullptr);
    EXPECT_EQ(result.nError, 3);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_LOGIN_TIMEOUT);
    shortWait.nWaitTime = 5000;
    QB_SetNetworkParam(&shortWait);

    param.nPort = 1;  // nothing listens there
    EXPECT_EQ(QB_Login(&param, &result), nullptr);
    EXPECT_EQ(result.nError, 11);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_CONNECT_FAILED);
}

TEST_F(LoginTest, ALoginStepEndsWhenTheDeviceDropsTheConnectionInsteadOfAnswering) {
    QB_NetworkParam longWait{};
    longWait.dwSize = sizeof(longWait);
    // 90000 ms is twice the 45 s the future is given below, so only a step that ends on the
    // dropped connection can finish in time.
    longWait.nWaitTime = 90000;
    QB_SetNetworkParam(&longWait);
    // Both a plain close and a reset are applied to the first global.login of each round.
    for (const char* kind : {"close", "reset"}) {
        SCOPED_TRACE(kind);
        Json::Value fault;
        fault["kind"] = kind;
        fault["on"] = "global.login";
        Emulator().Call("fault", fault);
        QB_DeviceLoginParam param = Param("admin", "admin123", 1);
        // Far shorter than the wait time: a step that serves its wait out fails here.
        auto login = std::async(std::launch::async, [&] {
            QB_DeviceLoginResult result = EmptyResult();
            QB_HANDLE handle = QB_Login(&param, &result);
            // The last error is read on the thread that made the call, straight after it, and
            // handed back with the handle.
            return std::make_pair(handle, QB_GetLastError());
        });
        // If this assertion returns early, the std::async future's destructor still blocks until
        // the login thread ends.
        ASSERT_EQ(login.wait_for(std::chrono::seconds(45)), std::future_status::ready);
        const auto [handle, error] = login.get();
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(error, QB_ERROR_LOGIN_TIMEOUT);
    }
    longWait.nWaitTime = 5000;
    QB_SetNetworkParam(&longWait);
}

// LoginPort is used instead of Port, and the result arrives through OnLoginResult rather than a
// result record.
TEST_F(LoginTest, StartLoginReportsSuccessAndTheHandleWorksOnlyAfterwards) {
    QB_StartLoginParam param{};
    param.dwSize = sizeof(param);
    param.szAddress = "127.0.0.1";
    param.nPort = Emulator().LoginPort();
    param.szUserName = "admin";
    param.szPassword = "admin123";
    param.pfnResult = &OnLoginResult;
    param.pResultUser = &events;
    // The value behind the second argument must be non-zero: the same call with 0 is refused with
    // QB_ERROR_INVALID_PARAM.
    const int32_t reserved = 1;
    QB_HANDLE handle = QB_StartLogin(&param, &reserved);
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(events.WaitFor([](HostEvents& e) { return !e.loginResults.empty(); }, 10000));
    // A result of 1 reports the successful login, and the device type arrives with it.
    EXPECT_EQ(events.loginResults[0], 1);
    EXPECT_EQ(events.deviceTypes[0], "IPC-T100");
    // Once the result is reported, the login can no longer be stopped, yet the same handle still
    // logs out with 1.
    EXPECT_EQ(QB_StopLogin(handle), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_Logout(handle), 1);

    const int32_t zero = 0;
    EXPECT_EQ(QB_StartLogin(&param, &zero), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
}

TEST_F(LoginTest, StartLoginToAClosedPortFailsWithinTheStepLimitAndStopLoginCancels) {
    // The step limit runs on an injected clock, so the test does not wait five seconds.
    static std::atomic<uint32_t> fakeNow{1000};
    // The tick source is static, so it is set back with nullptr at the end of the test.
    CDeviceFunMdl::SetTickSource([] { return fakeNow.load(); });
    QB_StartLoginParam param{};
    param.dwSize = sizeof(param);
    param.szAddress = "127.0.0.1";
    param.nPort = 1;
    param.szUserName = "admin";
    param.szPassword = "admin123";
    param.pfnResult = &OnLoginResult;
    param.pResultUser = &events;
    const int32_t reserved = 1;
    QB_HANDLE handle = QB_StartLogin(&param, &reserved);
    ASSERT_NE(handle, nullptr);
    // The refused connect alone produces no result within 200 ms while the injected clock stands
    // still; the result only comes once it moves by kAsyncStepLimitMs.
    EXPECT_FALSE(events.WaitFor([](HostEvents& e) { return !e.loginResults.empty(); }, 200));
    fakeNow += CLoginService::kAsyncStepLimitMs;
    ASSERT_TRUE(events.WaitFor([](HostEvents& e) { return !e.loginResults.empty(); }, 5000));
    EXPECT_EQ(events.loginResults[0], 0);
    // The failed login reports result 0 and error number 9, and its handle cannot be logged out
    // afterwards.
    EXPECT_EQ(events.loginErrors[0], 9);
    EXPECT_EQ(QB_Logout(handle), 0);

    // A second attempt is stopped while pending: StopLogin returns 1, and even after the step
    // limit passes no second result arrives.
    QB_HANDLE pending = QB_StartLogin(&param, &reserved);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(QB_StopLogin(pending), 1);
    fakeNow += CLoginService::kAsyncStepLimitMs;
    EXPECT_FALSE(events.WaitFor([](HostEvents& e) { return e.loginResults.size() > 1; }, 200));
    CDeviceFunMdl::SetTickSource(nullptr);
}

// The liveness pass leaves a device with nothing due alone for a while, yet every keep-alive
// still leaves on time: on an injected engine clock, none before the 10 s interval, one at once
// after it.
TEST_F(LoginTest, KeepAlivesLeaveAtTheirIntervalWhileQuietDevicesAreLeftAlone) {
    static std::atomic<uint32_t> engineNow{50000};
    // This replaces the engine's clock, not the device module's, so only the keep-alive timing is
    // moved by engineNow.
    CIocpEngine::SetTickSource([] { return engineNow.load(); });
    QB_DeviceLoginParam param = Param();
    QB_DeviceLoginResult result = EmptyResult();
    QB_HANDLE handle = QB_Login(&param, &result);
    ASSERT_NE(handle, nullptr);
    const auto keepAlives = [] { return Messages("global.keepAlive").size(); };
    // Polls every 100 ms up to 100 times, about 10 s of real time, for the count to exceed than.
    const auto waitForMore = [&](size_t than) {
        for (int i = 0; i < 100 && keepAlives() <= than; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return keepAlives() > than;
    };
    ASSERT_TRUE(waitForMore(0)) << "the first keep-alive goes on the first pass";
    const size_t first = keepAlives();
    // The first keep-alive went out at 50000; now the clock reads 59000, 9 s later and short of
    // the 10 s interval.
    engineNow += 9000;
    // Real time passes so the liveness pass runs several times with the clock frozen at 59000.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // several passes
    EXPECT_EQ(keepAlives(), first);
    // The clock reaches 60001, just past the 10 s interval.
    engineNow += 1001;  // 10,001 ms after the first
    EXPECT_TRUE(waitForMore(first));
    EXPECT_EQ(QB_Logout(handle), 1);
    CIocpEngine::SetTickSource(nullptr);
}

TEST_F(LoginTest, LogoutWaitsForAUserOfTheDevice) {
    QB_DeviceLoginParam param = Param();
    QB_DeviceLoginResult result = EmptyResult();
    QB_HANDLE handle = QB_Login(&param, &result);
    ASSERT_NE(handle, nullptr);
    CDeviceFunMdl* devices = GetManager().DeviceModule();
    CDevice* device = nullptr;
    // CheckDevice with 1 hands out the device and holds a reference on it, as the ReleaseDevice in
    // the user thread shows.
    ASSERT_EQ(devices->Registry()->CheckDevice(handle, 1, &device), 0);
    std::atomic<bool> released{false};
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // released is set before the reference goes back, so by the time Logout can return it
        // already reads true.
        released = true;
        devices->Registry()->ReleaseDevice(device);
    });
    // Logout blocks until the other thread releases its reference about 200 ms later.
    EXPECT_EQ(QB_Logout(handle), 1);
    EXPECT_TRUE(released.load());
    user.join();
    // After logout the handle no longer resolves: CheckDevice returns -1.
    EXPECT_EQ(devices->Registry()->CheckDevice(handle, 0), -1);
}

TEST_F(LoginTest, LogoutDoesNotWaitForeverForAUserThatNeverLetsGo) {
    // The device module's clock is faked so the logout wait can run out without real waiting.
    static std::atomic<uint32_t> fakeNow{5000};
    CDeviceFunMdl::SetTickSource([] { return fakeNow.load(); });
    QB_DeviceLoginParam param = Param();
    QB_DeviceLoginResult result = EmptyResult();
    QB_HANDLE handle = QB_Login(&param, &result);
    ASSERT_NE(handle, nullptr);
    CDeviceFunMdl* devices = GetManager().DeviceModule();
    CDevice* device = nullptr;
    ASSERT_EQ(devices->Registry()->CheckDevice(handle, 1, &device), 0);  // held by a "thread" that never gives it back
    std::thread clock([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // After 50 ms the clock jumps by kLogoutWaitMs, which lets Logout stop waiting for the
        // reference that is never returned.
        fakeNow += CDeviceFunMdl::kLogoutWaitMs;
    });
    EXPECT_EQ(QB_Logout(handle), 1);
    clock.join();
    EXPECT_EQ(devices->Registry()->CheckDevice(handle, 0), -1);
    // The holder's reference kept the object alive; giving it back frees it (ASan checks both).
    devices->Registry()->ReleaseDevice(device);
    CDeviceFunMdl::SetTickSource(nullptr);
}

TEST_F(LoginTest, DropIsReportedAsLostThenReconnected) {
    QB_DeviceLoginParam param = Param();
    // bAutoReconnect lets the library log in again after the drop, reporting through OnDisconnect.
    param.bAutoReconnect = 1;
    QB_DeviceLoginResult result = EmptyResult();
    QB_HANDLE handle = QB_Login(&param, &result);
    ASSERT_NE(handle, nullptr);
    Json::Value close;
    close["kind"] = "close";
    // A close fault with no "on" method drops the live connection.
    Emulator().Call("fault", close);
    ASSERT_TRUE(events.WaitFor([](HostEvents& e) { return !e.states.empty(); }, 10000));
    EXPECT_EQ(events.states[0], 0);
    ASSERT_TRUE(events.WaitFor([](HostEvents& e) { return e.states.size() >= 2; }, 20000));
    EXPECT_EQ(events.states[1], 1);
    // Four stage messages in all: two for the first login and two for the reconnection.
    EXPECT_EQ(Messages("global.login").size(), 4u);
    EXPECT_EQ(QB_Logout(handle), 1);
}

}  // namespace

namespace {

// readdir counts every entry, including "." and ".."; a folder that cannot be opened gives 0. Only
// differences matter, so these fixed entries cancel.
size_t EntriesIn(const char* folder) {
    size_t n = 0;
    if (DIR* dir = opendir(folder)) {
        while (readdir(dir)) ++n;
        closedir(dir);
    }
    return n;
}

// This test runs without the fixture and starts and cleans up the library itself, with its own
// emulator.
TEST(ManyDevicesTest, FiftyDevicesFromEightThreadsLogInAndOutWithoutLeaks) {
    constexpr int kDevices = 50;
    constexpr int kThreads = 8;
    // The emulator serves kDevices devices, each reached through Port(i).
    testsupport::DeviceEmulator emulator({"", kDevices});
    ASSERT_EQ(QB_Startup(2), 1);
    // The counts are taken after Startup, so the library's own threads and descriptors are part of
    // the baseline.
    const size_t filesBefore = EntriesIn("/proc/self/fd");
    const size_t threadsBefore = EntriesIn("/proc/self/task");

    std::vector<QB_HANDLE> handles(kDevices, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Thread t takes devices t, t+8, t+16, and so on: threads 0 and 1 get seven devices
            // and threads 2 to 7 get six, 14 + 36 = 50.
            for (int i = t; i < kDevices; i += kThreads) {
                QB_DeviceLoginParam param{};
                param.dwSize = sizeof(param);
                param.szAddress = "127.0.0.1";
                param.nPort = emulator.Port(i);
                param.szUserName = "admin";
                param.szPassword = "admin123";
                QB_DeviceLoginResult result{};
                result.dwSize = sizeof(result);
                // Each thread writes only its own indices, so handles needs no lock, and join
                // makes the writes visible.
                handles[i] = QB_Login(&param, &result);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    threads.clear();
    for (int i = 0; i < kDevices; ++i) EXPECT_NE(handles[i], nullptr) << "device " << i;
    EXPECT_EQ(GetManager().DeviceModule()->Registry()->DeviceCount(), static_cast<size_t>(kDevices));

    std::atomic<int> loggedOut{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t; i < kDevices; i += kThreads)
                if (handles[i] && QB_Logout(handles[i]) == 1) ++loggedOut;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(loggedOut.load(), kDevices);
    EXPECT_EQ(GetManager().DeviceModule()->Registry()->DeviceCount(), 0u);
    // Once the logouts have returned, every descriptor and thread the logins created must be gone.
    EXPECT_EQ(EntriesIn("/proc/self/fd"), filesBefore);
    EXPECT_EQ(EntriesIn("/proc/self/task"), threadsBefore);
    QB_Cleanup();
}

}  // namespace
