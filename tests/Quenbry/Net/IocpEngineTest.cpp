/*
 * Checks the CIocpEngine thread pools, its life under library startup and cleanup, and the range
 * of NextUdpPort. A substitutable processor-count source fixes the processor count at four.
 * Threads are counted against a baseline taken before each start, and after Stop the test waits
 * for the count to fall back to it.
 */
#include <chrono>
#include <thread>

#include "Quenbry/Net/NetTestSupport.h"
#include "quenbry/quenbry.h"
#include "support/ThreadCount.h"

namespace {

using testsupport::BaselineThreadCount;
using testsupport::CountThreads;
using testsupport::WaitForThreadCount;

// Stands in for the processor count, so the expected thread numbers do not depend on the machine.
uint32_t FourProcessors() { return 4; }

TEST(IocpEngineTest, ThreadCountsFollowTheRequestOrTheProcessorCount) {
    CIocpEngine::SetProcessorCountSource(&FourProcessors);
    struct Case {
        int32_t requested;
        int workers;
        int pollers;
    };
    // The cases fit n + 1 workers and n + 3 pollers. Here n is the request, or the source's 4 when
    // the request is 0 or negative: 2 gives 3 and 5, and 0 or -1 gives 5 and 7.
    for (const Case& c : {Case{2, 3, 5}, Case{0, 5, 7}, Case{-1, 5, 7}}) {
        SCOPED_TRACE(c.requested);
        const int before = BaselineThreadCount();
        ASSERT_EQ(CIocpEngine::Start(c.requested), 1);
        EXPECT_EQ(CountThreads(), before + c.workers + c.pollers);
        EXPECT_EQ(CIocpEngine::WorkerCount(), static_cast<uint32_t>(c.workers));
        EXPECT_EQ(CIocpEngine::PollerCount(), static_cast<uint32_t>(c.pollers));
        // A second start while running makes no threads.
        EXPECT_EQ(CIocpEngine::Start(c.requested), 1);
        EXPECT_EQ(CountThreads(), before + c.workers + c.pollers);
        EXPECT_EQ(CIocpEngine::Stop(), 1);
        EXPECT_EQ(WaitForThreadCount(before), before);
    }
    // Restores the default source, so later tests see the real processor count.
    CIocpEngine::SetProcessorCountSource(nullptr);
    // A stop without a start touches nothing.
    EXPECT_EQ(CIocpEngine::Stop(), 1);
}

// Startups are counted: after two QB_Startup calls, the first QB_Cleanup leaves the engine running
// and only the second stops it.
TEST(IocpEngineTest, LibraryStartupRunsTheEngineUntilTheLastCleanup) {
    ASSERT_FALSE(CIocpEngine::IsRunning());
    ASSERT_EQ(QB_Startup(2), 1);
    EXPECT_TRUE(CIocpEngine::IsRunning());
    EXPECT_EQ(CIocpEngine::WorkerCount(), 3u);
    EXPECT_EQ(CIocpEngine::PollerCount(), 5u);
    ASSERT_EQ(QB_Startup(2), 1);
    QB_Cleanup();
    EXPECT_TRUE(CIocpEngine::IsRunning());
    QB_Cleanup();
    EXPECT_FALSE(CIocpEngine::IsRunning());
}

TEST(IocpEngineTest, UdpPortsWrapFrom19999To10000) {
    uint32_t previous = NextUdpPort();
    bool wrapped = false;
    // 20,001 steps are more than the 10,000 ports of the range, so the wrap from 19999 to 10000 is
    // met wherever the counter starts.
    for (int i = 0; i < 20001 && !wrapped; ++i) {
        const uint32_t port = NextUdpPort();
        ASSERT_GE(port, 10000u);
        ASSERT_LE(port, 19999u);
        if (port == 10000u && previous == 19999u) wrapped = true;
        else ASSERT_EQ(port, previous + 1);
        previous = port;
    }
    EXPECT_TRUE(wrapped);
}

}  // namespace
