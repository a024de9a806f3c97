// The wrapper shapes of the QB_* exports: handle checks, the module call, the result and the
// last error. Modules of the test's own stand in the manager's slots, so that each shape is
// seen with the results it must turn into its own; the login handle is a real device logged
// into the emulator.
#include <gtest/gtest.h>

#include <memory>

#include "modules/config/ConfigFunMdl.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "exports/LastError.h"
#include "modules/log/LogFunMdl.h"
#include "core/Manager.h"
#include "modules/matrix/MatrixFunMdl.h"
#include "modules/playback/PlayBackFunMdl.h"
#include "modules/realplay/RealPlayFunMdl.h"
#include "modules/recordfind/RecordFindFunMdl.h"
#include "modules/user/UserFunMdl.h"
#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/EmulatorTest.h"

namespace {

// What FakeConfig saw on its last call. references is the device's count read inside the call, so
// a test can tell that the export held the device while the module ran.
struct Seen {
    CDevice* device = nullptr;
    const void* in = nullptr;
    void* out = nullptr;
    int32_t wait = 0;
    int32_t references = 0;
};

// The code every fake returns. SetUp puts it back to 0 before each test, so a test sets it just
// before the export it exercises.
int32_t g_result = 0;
Seen g_seen;

struct FakeConfig : CConfigFunMdl {
    using CConfigFunMdl::CConfigFunMdl;
    // Records the arguments unchanged, so a test can compare these pointers with the ones it
    // passed to the export.
    int32_t QueryConfig(CDevice* d, const void* in, void* out, int32_t wait) override {
        g_seen = {d, in, out, wait, d->References()};
        return g_result;
    }
};
struct FakeMatrix : CMatrixFunMdl {
    using CMatrixFunMdl::CMatrixFunMdl;
    int32_t GetCardCount(CDevice*, int32_t*) override { return g_result; }
    int32_t QueryStatusInfo(CDevice*, int32_t, void*) override { return g_result; }
};
struct FakeUser : CUserFunMdl {
    using CUserFunMdl::CUserFunMdl;
    // Fakes a list filled to one below capacity on success and a count of -1 on failure. For
    // example, capacity 5 yields a count of 4, so the export's return shows which branch ran.
    int32_t GetUserList(CDevice*, void*, int32_t capacity, int32_t* count, uint32_t, int32_t) override {
        *count = g_result == 0 ? capacity - 1 : -1;
        return g_result;
    }
};
struct FakeLive : CRealPlayFunMdl {
    using CRealPlayFunMdl::CRealPlayFunMdl;
    // Succeeds only when the play handle is this module itself. Tests pass the manager's module
    // pointers as play handles, and any other pointer reads as an invalid handle.
    int32_t OpenSound(void* play) override { return play == this ? 0 : QB_ERROR_INVALID_HANDLE; }
};
struct FakePlayBack : CPlayBackFunMdl {
    using CPlayBackFunMdl::CPlayBackFunMdl;
    // Makes the same check as FakeLive, but a matching handle returns g_result, so the playback
    // path can be made to fail with a chosen code.
    int32_t OpenSound(void* play) override { return play == this ? g_result : QB_ERROR_INVALID_HANDLE; }
};
struct FakeFinder : CRecordFindFunMdl {
    using CRecordFindFunMdl::CRecordFindFunMdl;
    int32_t FindNextRecord(void*, int32_t, void*) override { return g_result; }
};
struct FakeLog : CLogFunMdl {
    using CLogFunMdl::CLogFunMdl;
    int32_t GetNextLog(void*, const void*, void*, int32_t) override { return g_result; }
};

// The fakes are installed once for the whole suite and the originals are restored at its end. Each
// test gets its own fresh admin login to the emulator.
class ExportsTest : public testsupport::EmulatorTest {
protected:
    static void SetUpTestSuite() {
        // The SDK must be started before the manager's slots are replaced. Each Swap keeps the
        // module it displaced in Saved.
        ASSERT_EQ(QB_Startup(2), 1);
        CManager& manager = GetManager();
        Swap(kSlotConfig, std::make_unique<FakeConfig>(&manager));
        Swap(kSlotMatrix, std::make_unique<FakeMatrix>(&manager));
        Swap(kSlotUser, std::make_unique<FakeUser>(&manager));
        Swap(kSlotRealPlay, std::make_unique<FakeLive>(&manager));
        Swap(kSlotPlayBack, std::make_unique<FakePlayBack>(&manager));
        Swap(kSlotRecordFind, std::make_unique<FakeFinder>(&manager));
        Swap(kSlotLog, std::make_unique<FakeLog>(&manager));
    }
    static void TearDownTestSuite() {
        // Puts every original module back before QB_Cleanup, so cleanup runs over the manager's
        // own modules rather than the fakes.
        for (auto& [slot, module] : Saved()) GetManager().ReplaceModule(slot, std::move(module));
        Saved().clear();
        QB_Cleanup();
    }
    void SetUp() override {
        EmulatorTest::SetUp();
        // The login runs once per test, and TearDown logs it out again, so no test sees another
        // test's session.
        handle = testsupport::LoginAsAdmin(Emulator().LoginPort(), true);
        ASSERT_NE(handle, nullptr);
        // The fakes' globals and the thread's last error outlive a test, so they are reset here
        // before each one.
        g_result = 0;
        g_seen = {};
        SetSdkLastError(0);
    }
    void TearDown() override { QB_Logout(handle); }

    // A function-local static, created on first use, that holds each slot together with the module
    // it held before the suite began.
    static std::vector<std::pair<ModuleSlot, std::unique_ptr<CFunMdlBase>>>& Saved() {
        static std::vector<std::pair<ModuleSlot, std::unique_ptr<CFunMdlBase>>> saved;
        return saved;
    }
    static void Swap(ModuleSlot slot, std::unique_ptr<CFunMdlBase> module) {
        Saved().emplace_back(slot, GetManager().ReplaceModule(slot, std::move(module)));
    }

    QB_HANDLE handle = nullptr;
};

// Each export is called with a null handle and with the address of a local int that no login
// returned. Every shape must answer with its own failure value (0, nullptr or -1) and store
// QB_ERROR_INVALID_HANDLE.
TEST_F(ExportsTest, NullAndUnknownLoginHandlesAreRefusedInEveryShape) {
    int stranger = 0;
    for (QB_HANDLE bad : {static_cast<QB_HANDLE>(nullptr), static_cast<QB_HANDLE>(&stranger)}) {
        // Clearing the last error before each call makes every check see the code that this call
        // stored, not one left by the previous call.
        SetSdkLastError(0);
        EXPECT_EQ(QB_QueryConfig(bad, nullptr, nullptr, 0), 0);                      // 1
        EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
        SetSdkLastError(0);
        EXPECT_EQ(QB_MTX_GetCardCount(bad, nullptr), 0);                             // 2
        EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
        SetSdkLastError(0);
        EXPECT_EQ(QB_RealPlay(bad, nullptr, nullptr), nullptr);                       // 3
        EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
        SetSdkLastError(0);
        EXPECT_EQ(QB_GetUserList(bad, 4, nullptr, 0), 0);                            // 9
        EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
        SetSdkLastError(0);
        EXPECT_EQ(QB_FindPicture(bad, nullptr), 0);
        EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
        SetSdkLastError(0);
        EXPECT_EQ(QB_GetStatiscFlux(bad, nullptr), -1);
        EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
        EXPECT_EQ(QB_Logout(bad), 0);
        EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    }
}

TEST_F(ExportsTest, CheckedBoolPassesArgumentsAndHoldsTheDeviceDuringTheCall) {
    int in = 0, out = 0;
    // The checked-bool shape turns a module result of 0 into 1, and it hands the record pointers
    // and the wait of 777 through unchanged.
    EXPECT_EQ(QB_QueryConfig(handle, reinterpret_cast<const QB_QueryConfigParam*>(&in),
                             reinterpret_cast<QB_QueryConfigResult*>(&out), 777),
              1);
    CDevice* device = nullptr;
    // Looks up the device that the login handle names, so it can be compared with the pointer the
    // fake received.
    ASSERT_EQ(GetManager().DeviceModule()->Registry()->CheckDevice(handle, 0, &device), 0);
    EXPECT_EQ(g_seen.device, device);
    EXPECT_EQ(g_seen.in, &in);
    EXPECT_EQ(g_seen.out, &out);
    EXPECT_EQ(g_seen.wait, 777);
    EXPECT_EQ(g_seen.references, 2);  // the list's and the call's
    EXPECT_EQ(QB_GetLastError(), 0);

    // A null record reaches the module as it is; its code, positive or negative, is the last error.
    for (int32_t code : {QB_ERROR_INVALID_PARAM, 0x15, -1}) {
        g_result = code;
        EXPECT_EQ(QB_QueryConfig(handle, nullptr, nullptr, 0), 0);
        EXPECT_EQ(g_seen.in, nullptr);
        EXPECT_EQ(QB_GetLastError(), code);
    }
    // Success does not clear the last error.
    g_result = 0;
    // The loop ended by storing -1, so a later success that still reads -1 shows that the code is
    // written only on failure.
    EXPECT_EQ(QB_QueryConfig(handle, nullptr, nullptr, 0), 1);
    EXPECT_EQ(QB_GetLastError(), -1);
}

// In the count shape, 3 becomes 1 and QB_ERROR_NOT_SUPPORTED becomes 0 with the code stored. The
// pass-through shape returns the module's code as it is and stores nothing.
TEST_F(ExportsTest, NonNegativeAndPassThroughShapes) {
    g_result = 3;
    EXPECT_EQ(QB_MTX_GetCardCount(handle, nullptr), 1);
    EXPECT_EQ(QB_GetLastError(), 0);
    g_result = QB_ERROR_NOT_SUPPORTED;
    EXPECT_EQ(QB_MTX_GetCardCount(handle, nullptr), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOT_SUPPORTED);

    SetSdkLastError(0);
    g_result = QB_ERROR_INVALID_ANSWER;
    // QueryStatusInfo hands back QB_ERROR_INVALID_ANSWER itself and leaves the last error at 0.
    EXPECT_EQ(QB_MTX_QueryStatusInfo(handle, 0, nullptr), QB_ERROR_INVALID_ANSWER);
    EXPECT_EQ(QB_GetLastError(), 0);

    // A handle creator given no login handle refuses before its module is reached.
    EXPECT_EQ(QB_StartRecordBackupRestore(&g_result), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

TEST_F(ExportsTest, LiveViewThenPlaybackCountAndUserListShapes) {
    // The manager's module pointers serve directly as play handles for QB_OpenSound.
    QB_HANDLE playBack = GetManager().Module(kSlotPlayBack);
    QB_HANDLE live = GetManager().Module(kSlotRealPlay);
    EXPECT_EQ(QB_OpenSound(live), 1);
    EXPECT_EQ(QB_OpenSound(playBack), 1);
    g_result = QB_ERROR_OPEN_SOUND_FAILED;
    EXPECT_EQ(QB_OpenSound(playBack), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_OPEN_SOUND_FAILED);
    // An address that is neither module is refused as an invalid handle.
    EXPECT_EQ(QB_OpenSound(&g_result), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);

    SetSdkLastError(0);
    g_result = 7;
    // FindNextRecord passes the module's result through unchanged. A result of 7 stores nothing,
    // while QB_ERROR_NOTHING_FOUND comes back as it is and is also stored as the last error.
    EXPECT_EQ(QB_FindNextRecord(nullptr, 10, nullptr), 7);
    EXPECT_EQ(QB_GetLastError(), 0);
    g_result = QB_ERROR_NOTHING_FOUND;
    EXPECT_EQ(QB_FindNextRecord(nullptr, 10, nullptr), QB_ERROR_NOTHING_FOUND);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOTHING_FOUND);

    SetSdkLastError(0);
    g_result = -5;
    EXPECT_EQ(QB_GetNextLog(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(QB_GetLastError(), 0);  // the non-negative shape stores nothing
    g_result = 0;
    EXPECT_EQ(QB_GetNextLog(nullptr, nullptr, nullptr, 0), 1);

    g_result = 0;
    // Returns the count the module wrote, so capacity 5 gives 4. On failure, the -1 written by
    // FakeUser comes back and the code is stored.
    EXPECT_EQ(QB_GetUserList(handle, 5, nullptr, 0), 4);
    g_result = QB_ERROR_NOT_SUPPORTED;
    EXPECT_EQ(QB_GetUserList(handle, 5, nullptr, 0), -1);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOT_SUPPORTED);

    EXPECT_EQ(QB_GetDownloadPos(nullptr, nullptr), 0);
    EXPECT_EQ(QB_FindPicture(handle, nullptr), 0);
}

}  // namespace
