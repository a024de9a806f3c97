/*
 * Tests the portable event and thread wrappers. Objects that were never created give fixed results
 * without blocking. Automatic events are consumed by one wait, while manual ones stay set.
 * Timeouts and spinning waits are checked, as are waits on several events that share state with
 * single waits. The tests count descriptors to show that only multi-waits take them, and check
 * that one set wakes exactly one waiter. Thread tests cover creation, ids (also after fork),
 * timeouts and non-blocking termination. Smaller tests cover the interlocked counters, tick
 * counts, CObjectHolder ownership and the refusal to load a bare library name.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "OsWrappers.h"

namespace {

using namespace std::chrono;

TEST(OsEventTest, NeverCreatedObjectsGiveFixedResultsWithoutWaiting) {
    COsEvent event;
    COsThread thread;
    const auto start = steady_clock::now();
    // The 10-second timeouts are not honoured for never-created objects: they return -1 at once,
    // which the one-second bound below checks.
    EXPECT_EQ(OsWaitEvent(&event, 10000), -1);
    EXPECT_EQ(OsWaitThread(&thread, 10000), -1);
    EXPECT_LT(steady_clock::now() - start, seconds(1));
    EXPECT_EQ(OsSetEvent(&event), 0);
    EXPECT_EQ(OsResetEvent(&event), 0);
    EXPECT_EQ(OsTerminateThread(&thread, 0), 0);
    // Closing an uncreated event twice must be harmless.
    OsCloseEvent(&event);
    OsCloseEvent(&event);
}

TEST(OsEventTest, AutomaticAndManualReset) {
    struct Case {
        int32_t manual;
        int32_t initial;
        int32_t firstWait;
        int32_t secondWait;
    };
    // Each row gives the manual flag, the initial state and the results of two zero-timeout polls.
    const Case cases[] = {
        {0, 0, kWaitTimeout, kWaitTimeout},
        {0, 1, kWaitObject0, kWaitTimeout},  // an automatic event is consumed by one wait
        {1, 0, kWaitTimeout, kWaitTimeout},
        {1, 1, kWaitObject0, kWaitObject0},  // a manual event stays set
    };
    for (const auto& c : cases) {
        COsEvent event;
        ASSERT_EQ(OsCreateEvent(&event, c.manual, c.initial), 0);
        EXPECT_EQ(event.created, 1);
        EXPECT_EQ(event.manualReset, c.manual);
        EXPECT_EQ(OsWaitEvent(&event, 0), c.firstWait) << c.manual << c.initial;
        EXPECT_EQ(OsWaitEvent(&event, 0), c.secondWait) << c.manual << c.initial;
    }
}

// Signals do not accumulate: two sets before a wait yield a single wake. A reset after a set
// clears the pending signal.
TEST(OsEventTest, SettingTwiceWakesAnAutomaticEventOnce) {
    COsEvent event;
    ASSERT_EQ(OsCreateEvent(&event, 0, 0), 0);
    OsSetEvent(&event);
    OsSetEvent(&event);
    EXPECT_EQ(OsWaitEvent(&event, 0), kWaitObject0);
    EXPECT_EQ(OsWaitEvent(&event, 0), kWaitTimeout);
    OsSetEvent(&event);
    OsResetEvent(&event);
    EXPECT_EQ(OsWaitEvent(&event, 0), kWaitTimeout);
}

TEST(OsEventTest, WaitTimesOutAfterAboutTheGivenTime) {
    COsEvent event;
    ASSERT_EQ(OsCreateEvent(&event, 0, 0), 0);
    const auto start = steady_clock::now();
    EXPECT_EQ(OsWaitEvent(&event, 50), kWaitTimeout);
    // Only a lower bound is checked, because scheduling may lengthen the wait but must not shorten
    // it.
    EXPECT_GE(steady_clock::now() - start, milliseconds(50));
}

// A spinning wait behaves as a plain one: it consumes an automatic event, still sleeps when the
// spin ends first, and lets the waiter close the event as soon as it returns (a request's event
// goes with the request while the thread that set it may still be in OsSetEvent).
TEST(OsEventTest, SpinningWaitConsumesLikeAPlainWaitAndTheEventMayGoAtOnce) {
    COsEvent event;
    ASSERT_EQ(OsCreateEvent(&event, 0, 1), 0);
    EXPECT_EQ(OsWaitEventSpinning(&event, 0, 1000), kWaitObject0);
    EXPECT_EQ(OsWaitEventSpinning(&event, 0, 1000), kWaitTimeout);
    // A null event gives kWaitFailed rather than a timeout.
    EXPECT_EQ(OsWaitEventSpinning(nullptr, 0, 10), kWaitFailed);

    // The set comes 30 ms later, far beyond the spin, so the wait must fall back to blocking
    // within its 5000 ms.
    std::thread late([&] {
        std::this_thread::sleep_for(milliseconds(30));
        OsSetEvent(&event);
    });
    EXPECT_EQ(OsWaitEventSpinning(&event, 5000, 100), kWaitObject0);  // spun 100 us, then slept
    late.join();

    // 500 rounds, each with a fresh heap-allocated manual-reset event, race the deletion against
    // the setter thread to exercise returning from the wait while OsSetEvent may still be running.
    for (int round = 0; round < 500; ++round) {
        auto* own = new COsEvent;
        ASSERT_EQ(OsCreateEvent(own, 1, 0), 0);
        std::thread setter([own] { OsSetEvent(own); });
        EXPECT_EQ(OsWaitEventSpinning(own, 5000, 250), kWaitObject0);
        delete own;  // the setter may not have left OsSetEvent yet
        setter.join();
    }
}

TEST(OsEventTest, WaitAnyReportsTheSignalledEventAndConsumesOnlyIt) {
    COsEvent a, b, c;
    ASSERT_EQ(OsCreateEvent(&a, 0, 0), 0);
    ASSERT_EQ(OsCreateEvent(&b, 0, 0), 0);
    ASSERT_EQ(OsCreateEvent(&c, 0, 0), 0);
    COsEvent* events[3] = {&a, &b, &c};
    EXPECT_EQ(OsWaitAnyEvent(events, 3, 0), kWaitTimeout);
    OsSetEvent(&c);
    OsSetEvent(&b);
    // With b and c both set, the lower index is reported first (1, then 2). Each call consumes
    // only the event it reports, so c is still set for the second call.
    EXPECT_EQ(OsWaitAnyEvent(events, 3, 0), 1);
    EXPECT_EQ(OsWaitAnyEvent(events, 3, 0), 2);
    EXPECT_EQ(OsWaitAnyEvent(events, 3, 0), kWaitTimeout);

    std::thread setter([&] {
        std::this_thread::sleep_for(milliseconds(20));
        OsSetEvent(&a);
    });
    // kInfinite blocks until the thread sets a after 20 ms, giving index 0.
    EXPECT_EQ(OsWaitAnyEvent(events, 3, kInfinite), 0);
    setter.join();
}

// A single wait and a wait on several events share the event's state: a signal given before the
// event was ever part of a multi-wait is seen there, and each signal is consumed once, whichever
// kind of wait takes it.
TEST(OsEventTest, SingleAndMultipleWaitsShareOneSignal) {
    COsEvent a, b, manual;
    ASSERT_EQ(OsCreateEvent(&a, 0, 0), 0);
    ASSERT_EQ(OsCreateEvent(&b, 0, 0), 0);
    ASSERT_EQ(OsCreateEvent(&manual, 1, 1), 0);
    COsEvent* both[2] = {&a, &b};
    OsSetEvent(&a);
    // A signal consumed by the multi-wait is gone for the single wait on the next line, and the
    // reverse holds at 266 and 267.
    EXPECT_EQ(OsWaitAnyEvent(both, 2, 0), 0);
    EXPECT_EQ(OsWaitEvent(&a, 0), kWaitTimeout);
    OsSetEvent(&a);
    EXPECT_EQ(OsWaitEvent(&a, 0), kWaitObject0);
    EXPECT_EQ(OsWaitAnyEvent(both, 2, 0), kWaitTimeout);

    COsEvent* withManual[2] = {&b, &manual};
    // b is unset, so index 1 (the manual event, created set) is reported without being consumed.
    EXPECT_EQ(OsWaitAnyEvent(withManual, 2, 0), 1);  // created set
    EXPECT_EQ(OsWaitEvent(&manual, 0), kWaitObject0);  // and stays set
    OsResetEvent(&manual);
    EXPECT_EQ(OsWaitAnyEvent(withManual, 2, 0), kWaitTimeout);
    EXPECT_EQ(OsWaitEvent(&manual, 0), kWaitTimeout);
}

// Every device connection holds events: they take a descriptor only once a wait on several
// events needs one, so thousands of connections do not use up the descriptor limit.
TEST(OsEventTest, EventsTakeDescriptorsOnlyForWaitsOnSeveral) {
    // Counts open descriptors by probing fds 0 to 4095 with F_GETFD. Descriptors above 4095 are
    // not counted.
    auto openDescriptors = [] {
        int n = 0;
        for (int fd = 0; fd < 4096; ++fd) n += fcntl(fd, F_GETFD) != -1 ? 1 : 0;
        return n;
    };
    const int before = openDescriptors();
    {
        std::vector<COsEvent> events(200);
        for (COsEvent& event : events) ASSERT_EQ(OsCreateEvent(&event, 0, 0), 0);
        OsSetEvent(&events[0]);
        EXPECT_EQ(OsWaitEvent(&events[0], 0), kWaitObject0);
        EXPECT_EQ(openDescriptors(), before);

        COsEvent* two[2] = {&events[1], &events[2]};
        OsSetEvent(&events[2]);
        EXPECT_EQ(OsWaitAnyEvent(two, 2, 0), 1);
        // The one multi-wait gives both of its events a descriptor, raising the count by 2.
        // Leaving the scope destroys the vector, and the count returns to its starting value.
        EXPECT_EQ(openDescriptors(), before + 2);
    }
    EXPECT_EQ(openDescriptors(), before);
}

// Four waiters get 300 ms each, and the set comes after 50 ms so that they are most likely already
// blocked. Only one should return kWaitObject0; the rest time out.
TEST(OsEventTest, OneSetWakesExactlyOneOfManyWaiters) {
    COsEvent event;
    ASSERT_EQ(OsCreateEvent(&event, 0, 0), 0);
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            if (OsWaitEvent(&event, 300) == kWaitObject0) ++woken;
        });
    std::this_thread::sleep_for(milliseconds(50));
    OsSetEvent(&event);
    for (auto& t : waiters) t.join();
    EXPECT_EQ(woken.load(), 1);
}

// Thread body: stores the running thread's id through the atomic passed as its argument.
uint32_t RecordThreadId(void* argument) {
    *static_cast<std::atomic<uint32_t>*>(argument) = OsGetCurrentThreadId();
    return 0;
}

TEST(OsThreadTest, StartsWaitsAndReportsItsId) {
    std::atomic<uint32_t> seenId{0};
    uint32_t reportedId = 0;
    COsThread thread;
    // The last argument receives the new thread's id. At 335 it is nullptr, which must also be
    // accepted.
    ASSERT_EQ(OsCreateThread(&thread, 0, &RecordThreadId, &seenId, 0, &reportedId), 0);
    EXPECT_EQ(thread.created, 1);
    EXPECT_EQ(OsWaitThread(&thread, 5000), kWaitObject0);
    EXPECT_EQ(seenId.load(), reportedId);
    EXPECT_NE(reportedId, OsGetCurrentThreadId());
    OsCloseThread(&thread);
    // A second close is harmless and leaves created at 0.
    OsCloseThread(&thread);
    EXPECT_EQ(thread.created, 0);

    COsThread withoutId;
    ASSERT_EQ(OsCreateThread(&withoutId, 0, &RecordThreadId, &seenId, 0, nullptr), 0);
    EXPECT_EQ(OsWaitThread(&withoutId, 5000), kWaitObject0);
}

// The id is read from the kernel once per thread; a forked child is a thread of its own.
TEST(OsThreadTest, IdIsTheKernelsAlsoInAForkedChild) {
    // The id must equal the kernel's gettid, and a repeated call returns the same value.
    const uint32_t parent = OsGetCurrentThreadId();
    EXPECT_EQ(parent, static_cast<uint32_t>(gettid()));
    EXPECT_EQ(OsGetCurrentThreadId(), parent);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child checks that its id is its own gettid, not the parent's value. _exit skips the test
    // framework's teardown in the child.
    if (child == 0) _exit(OsGetCurrentThreadId() == static_cast<uint32_t>(gettid()) ? 0 : 1);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Blocks the thread until the manual release event is set.
uint32_t WaitForRelease(void* argument) {
    OsWaitEvent(static_cast<COsEvent*>(argument), kInfinite);
    return 0;
}

TEST(OsThreadTest, WaitTimesOutOnARunningThreadAndCloseDoesNotBlock) {
    COsEvent release;
    ASSERT_EQ(OsCreateEvent(&release, 1, 0), 0);
    {
        COsThread thread;
        ASSERT_EQ(OsCreateThread(&thread, 0, &WaitForRelease, &release, 0, nullptr), 0);
        EXPECT_EQ(OsWaitThread(&thread, 20), kWaitTimeout);
        // The thread keeps running after OsTerminateThread. Leaving the scope closes the thread
        // object without blocking.
        EXPECT_EQ(OsTerminateThread(&thread, 0xFFFFFFFF), 0) << "a running thread is only detached";
    }
    // Setting release lets the thread return. The sleep gives it time to leave OsWaitEvent before
    // release is destroyed at the end of the test.
    OsSetEvent(&release);
    std::this_thread::sleep_for(milliseconds(20));
}

TEST(OsWrappersTest, InterlockedCountersAndTicks) {
    std::atomic<int32_t> value{5};
    // Increment and decrement return the new value; exchange returns the previous one.
    EXPECT_EQ(OsInterlockedIncrement(&value), 6);
    EXPECT_EQ(OsInterlockedDecrement(&value), 5);
    EXPECT_EQ(OsInterlockedExchange(&value, 9), 5);
    EXPECT_EQ(value.load(), 9);

    EXPECT_EQ(GetCachedTickCount(), 0u) << "nothing has refreshed the cached tick yet";
    const uint32_t before = OsGetTickCount();
    std::this_thread::sleep_for(milliseconds(20));
    // Unsigned subtraction keeps the difference correct even if the tick count wraps between the
    // two reads.
    EXPECT_GE(OsGetTickCount() - before, 20u);
    UpdateCachedTickCount();
    EXPECT_GE(GetCachedTickCount(), before);
}

// Counts destructor calls across all instances, so the test can tell what each holder deleted.
struct Counted {
    static inline int deleted = 0;
    virtual ~Counted() { ++deleted; }
};

TEST(OsWrappersTest, ObjectHolderDeletesOnlyWhatItOwns) {
    Counted::deleted = 0;
    { CObjectHolder<Counted> holder(true); holder.object = new Counted; }
    EXPECT_EQ(Counted::deleted, 1);
    Counted kept;
    { CObjectHolder<Counted> holder(false); holder.object = &kept; }
    { CObjectHolder<Counted> holder(true); }
    EXPECT_EQ(Counted::deleted, 1);
}

TEST(OsWrappersTest, LibraryLoadingRefusesTheSearchPath) {
    // A bare library name is refused rather than looked up. A null name and a missing file also
    // give nullptr.
    EXPECT_EQ(OsLoadLibrary("libc.so.6"), nullptr);
    EXPECT_EQ(OsLoadLibrary(nullptr), nullptr);
    EXPECT_EQ(OsLoadLibrary("/nonexistent/libnothing.so"), nullptr);
}

}  // namespace
