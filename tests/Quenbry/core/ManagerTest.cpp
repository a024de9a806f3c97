/*
 * Checks the library's start count through QB_Startup and QB_Cleanup, using the number of process
 * threads as evidence that the manager's threads started or stopped, and checks the manager's
 * request-id counter. Startups nest: only the first one starts threads, and only the cleanup that
 * brings the count to zero stops them; surplus cleanups leave the count at zero. The tests share
 * the process-wide manager from GetManager, so each one returns the count to zero and waits for
 * the thread count to fall back to its baseline.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/Manager.h"
#include "quenbry/quenbry.h"
#include "support/ThreadCount.h"

namespace {

using testsupport::BaselineThreadCount;
using testsupport::CountThreads;
using testsupport::WaitForThreadCount;

TEST(ManagerTest, NestedStartupStartsOnceAndLastCleanupStops) {
    const int before = BaselineThreadCount();
    ASSERT_EQ(QB_Startup(2), 1);
    const int started = CountThreads();
    EXPECT_GE(started, before + 4);
    ASSERT_EQ(QB_Startup(2), 1);
    EXPECT_EQ(CountThreads(), started);
    EXPECT_EQ(GetManager().StartCount(), 2);

    EXPECT_EQ(QB_Cleanup(), 0);
    EXPECT_EQ(CountThreads(), started) << "one cleanup of two leaves the library started";
    EXPECT_EQ(QB_Cleanup(), 0);
    EXPECT_EQ(WaitForThreadCount(before), before);

    EXPECT_EQ(QB_Cleanup(), 0) << "an extra cleanup is harmless";
    EXPECT_EQ(GetManager().StartCount(), 0);
    ASSERT_EQ(QB_Startup(0), 1) << "the library starts again after a full cleanup";
    EXPECT_EQ(QB_Cleanup(), 0);
    EXPECT_EQ(WaitForThreadCount(before), before);
}

TEST(ManagerTest, ConcurrentStartupsReturnOnlyWhenStarted) {
    const int before = BaselineThreadCount();
    std::atomic<int> ready{0};
    std::vector<std::thread> callers;
    std::atomic<int> sawUnstarted{0};
    for (int i = 0; i < 8; ++i) {
        callers.emplace_back([&] {
            ++ready;
            // Spins until all eight threads are ready, so the startups overlap as closely as
            // possible.
            while (ready.load() < 8) {
            }
            EXPECT_EQ(QB_Startup(1), 1);
            // Whoever returns first, the manager's threads must already be running.
            if (CountThreads() < before + 4) ++sawUnstarted;
        });
    }
    for (auto& t : callers) t.join();
    EXPECT_EQ(sawUnstarted.load(), 0);
    EXPECT_EQ(GetManager().StartCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(QB_Cleanup(), 0);
    EXPECT_EQ(WaitForThreadCount(before), before);
}

TEST(ManagerTest, CleanupWithoutStartupLeavesCountAtZero) {
    EXPECT_EQ(QB_Cleanup(), 0);
    EXPECT_EQ(GetManager().StartCount(), 0);
}

TEST(ManagerTest, VersionIsFixed) {
    EXPECT_EQ(QB_GetSDKVersion(), 0x03040000u);
    ASSERT_EQ(QB_Startup(0), 1);
    EXPECT_EQ(QB_GetSDKVersion(), 0x03040000u);
    QB_Cleanup();
}

TEST(ManagerTest, RequestIdsStartAtOneAndWrapAfterTheLastId) {
    CManager& manager = GetManager();
    manager.SetRequestIdCounter(0);
    EXPECT_EQ(manager.NextRequestId(), 1u);
    EXPECT_EQ(manager.NextRequestId(), 2u);
    // 0x7FFFFFF0 is the last id handed out; the call after it wraps to 1.
    manager.SetRequestIdCounter(0x7FFFFFEF);
    EXPECT_EQ(manager.NextRequestId(), 0x7FFFFFF0u);
    EXPECT_EQ(manager.NextRequestId(), 1u);
    EXPECT_EQ(manager.NextRequestId(), 2u);
}

TEST(ManagerTest, RequestIdsAreUniqueAcrossThreads) {
    CManager& manager = GetManager();
    manager.SetRequestIdCounter(0);
    std::vector<std::vector<uint32_t>> seen(4);
    std::vector<std::thread> threads;
    for (auto& ids : seen)
        threads.emplace_back([&manager, &ids] {
            for (int i = 0; i < 1000; ++i) ids.push_back(manager.NextRequestId());
        });
    for (auto& t : threads) t.join();
    std::vector<uint32_t> all;
    for (auto& ids : seen) all.insert(all.end(), ids.begin(), ids.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    // 4 threads × 1,000 calls give 4,000 ids. Sorted, with no duplicate, a first id of 1 and a
    // last of 4,000, they are exactly 1 to 4,000 with no gap.
    EXPECT_EQ(all.front(), 1u);
    EXPECT_EQ(all.back(), 4000u);
}

}  // namespace
