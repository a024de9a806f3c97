// The shared pieces of the function modules: the handle list, the record check and the
// service instance held for one call (against the emulator through a real login).
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <thread>
#include <vector>

#include "device/DeviceFunMdl.h"
#include "core/FunMdlBase.h"
#include "core/Manager.h"
#include "core/ModuleHandleList.h"
#include "device/ServiceInstance.h"
#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/EmulatorTest.h"

namespace {

using testsupport::EmulatorTest;

// Minimal record for the list: the device it is filed under, which TakeDevice selects by, and a
// value that tells records apart.
struct HandleRecord {
    CDevice* device;
    int value;
};

// Turns n into a distinct pointer value; the tests only pass it to the list to tell devices apart.
CDevice* FakeDevice(uintptr_t n) { return reinterpret_cast<CDevice*>(n * 64); }

TEST(ModuleHandleListTest, HandlesAreValidExactlyWhileListed) {
    CModuleHandleList<HandleRecord> list;
    void* a = list.Add(list.NewRecord(FakeDevice(1), 10));
    void* b = list.Add(list.NewRecord(FakeDevice(2), 20));
    void* c = list.Add(list.NewRecord(FakeDevice(1), 30));
    EXPECT_EQ(list.Count(), 3u);
    ASSERT_NE(list.Find(b), nullptr);
    EXPECT_EQ(list.Find(b)->value, 20);
    EXPECT_EQ(list.Find(nullptr), nullptr);
    // Only a handle the list gave out names a record.
    EXPECT_EQ(list.Find(static_cast<char*>(c) + 1), nullptr);

    // Remove hands back the record as an owning pointer, and the handle stops resolving; a second
    // Remove of the same handle fails.
    auto removed = list.Remove(b);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->value, 20);
    EXPECT_EQ(list.Find(b), nullptr);
    EXPECT_FALSE(list.Remove(b));
    // The memory of a removed record may go to the next one; its handle never does.
    removed.reset();
    // Eight add and remove rounds after b's memory is freed: none of them reuses b's handle, and b
    // stays unknown throughout.
    for (int i = 0; i < 8; ++i) {
        void* later = list.Add(list.NewRecord(FakeDevice(4), 50 + i));
        EXPECT_NE(later, b);
        EXPECT_EQ(list.Find(b), nullptr);
        list.Remove(later);
    }

    // A device going takes its own records only.
    void* d = list.Add(list.NewRecord(FakeDevice(3), 40));
    // TakeDevice returns that device's records in the order they were added, 10 then 30, and
    // leaves the other device's record listed.
    auto gone = list.TakeDevice(FakeDevice(1));
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_EQ(gone[0]->value, 10);
    EXPECT_EQ(gone[1]->value, 30);
    EXPECT_EQ(list.Find(a), nullptr);
    EXPECT_EQ(list.Find(c), nullptr);
    EXPECT_NE(list.Find(d), nullptr);

    EXPECT_EQ(list.TakeAll().size(), 1u);
    EXPECT_EQ(list.Count(), 0u);
}

// 4 threads each add 500 records and remove the 250 with even i, so 4 × 250 = 1,000 must remain if
// no update is lost.
TEST(ModuleHandleListTest, ConcurrentAddsAndRemovesKeepTheCount) {
    CModuleHandleList<HandleRecord> list;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&list, t] {
            for (int i = 0; i < 500; ++i) {
                void* h = list.Add(list.NewRecord(FakeDevice(t + 1), i));
                if (i % 2 == 0) {
                    EXPECT_TRUE(list.Remove(h));
                }
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(list.Count(), 1000u);
}

TEST(ModuleRecordTest, ARecordNeedsADwSizeOfAtLeastOne) {
    // HasRecord reads the first word as the record's size: null and 0 fail, 1 passes.
    uint32_t zero = 0, one = 1;
    EXPECT_FALSE(HasRecord(nullptr));
    EXPECT_FALSE(HasRecord(&zero));
    EXPECT_TRUE(HasRecord(&one));
}

// Starts the library once for the suite and logs in as admin against the emulator for each test.
// CheckDevice turns the login handle into the device that each CServiceInstance is built on.
class ServiceInstanceTest : public EmulatorTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }

    void SetUp() override {
        EmulatorTest::SetUp();
        handle = testsupport::LoginAsAdmin(Emulator().Port(), false);
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(GetManager().DeviceModule()->Registry()->CheckDevice(handle, 0, &device), 0);
    }
    void TearDown() override { QB_Logout(handle); }

    // Asks the emulator how often a method has been seen so far; count and timeout 0 make it
    // answer at once without waiting.
    static int Count(const char* method) {
        Json::Value args;
        args["method"] = method;
        args["count"] = 0;
        args["timeout_ms"] = 0;
        return Emulator().Command("wait", args)["seen"].asInt();
    }
    // Blocks until the emulator has seen the method count times.
    static void WaitFor(const char* method, int count) {
        Json::Value args;
        args["method"] = method;
        args["count"] = count;
        Emulator().Call("wait", args);
    }

    QB_HANDLE handle = nullptr;
    CDevice* device = nullptr;
};

// An instance made here comes from configManager.factory.instance and must be destroyed with its
// own id when it leaves scope. An id passed in by the caller (77) is neither made nor destroyed,
// so both counts stay at 1.
TEST_F(ServiceInstanceTest, AMadeInstanceIsReleasedAndTheCallersIsNot) {
    uint32_t made = 0;
    {
        CServiceInstance instance(&GetManager(), device, "configManager");
        EXPECT_EQ(instance.Result(), 0);
        made = instance.Id();
        EXPECT_NE(made, 0u);
        EXPECT_EQ(Count("configManager.factory.instance"), 1);
    }
    WaitFor("configManager.destroy", 1);
    Json::Value destroys;
    const Json::Value record = Emulator().Call("record");
    for (const Json::Value& m : record["messages"])
        if (m["method"] == "configManager.destroy") destroys.append(m);
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_EQ(destroys[0]["json"]["object"].asUInt(), made);

    {
        CServiceInstance given(&GetManager(), device, "configManager", 77);
        EXPECT_EQ(given.Id(), 77u);
    }
    EXPECT_EQ(Count("configManager.factory.instance"), 1);
    EXPECT_EQ(Count("configManager.destroy"), 1);
}

TEST_F(ServiceInstanceTest, ARefusedFactoryGivesItsCodeAndNoRelease) {
    // The factory is made to answer with an error code: the instance reports -1, keeps id 0 and
    // sends no destroy.
    Json::Value args;
    args["method"] = "configManager.factory.instance";
    args["mode"] = "error";
    args["code"] = 0x10000004;
    Emulator().Call("set_answer", args);
    {
        CServiceInstance instance(&GetManager(), device, "configManager");
        EXPECT_EQ(instance.Result(), -1);
        EXPECT_EQ(instance.Id(), 0u);
    }
    EXPECT_EQ(Count("configManager.destroy"), 0);
}

}  // namespace
