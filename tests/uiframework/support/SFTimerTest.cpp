/*
 * Tests CSFTimer, a QObject that calls a plain function with the timer id and a user pointer on
 * each tick. Ticks arrive only while the Qt event loop runs, so the tests pump it with
 * ProcessEventsUntil. Silence is shown by running the loop for a fixed time and counting nothing
 * new. KillTimer stops only the most recently started timer, and destroying the object stops any
 * timer left.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <vector>

#include "uiframework/QtTestApp.h"
#include "QtTestWait.h"
#include "support/SFTimer.h"

namespace {

// Records each callback's id and user pointer in arrival order.
struct Ticks {
    std::vector<int> ids;
    std::vector<void*> users;
};

// The user pointer is the Ticks record itself, and storing it back lets the test check that it
// arrives unchanged.
void CountTick(int timerId, void* user) {
    auto* ticks = static_cast<Ticks*>(user);
    ticks->ids.push_back(timerId);
    ticks->users.push_back(user);
}

// Lets the event loop run for a while, so that a timer that should be silent gets its chance.
void RunEventLoopFor(int milliseconds) {
    bool over = false;
    // The single-shot timer ends the wait; the extra 5000 ms is only a safety limit on the helper.
    QTimer::singleShot(milliseconds, [&] { over = true; });
    ProcessEventsUntil([&] { return over; }, milliseconds + 5000);
}

// Counts the ticks from one timer when two share the record.
int Count(const std::vector<int>& ids, int id) {
    int n = 0;
    for (int each : ids) n += each == id;
    return n;
}

}  // namespace

TEST(SFTimer, CallsBackWithIdAndUserUntilKilled) {
    auto app = MakeOffscreenApp();
    CSFTimer timer;
    Ticks ticks;
    const int id = timer.StartTimer(50, CountTick, &ticks);
    ASSERT_NE(id, 0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ticks.ids.size() >= 3; }));
    EXPECT_GE(clock.elapsed(), 100);  // three ticks of 50 ms cannot come sooner
    for (size_t i = 0; i < ticks.ids.size(); ++i) {
        EXPECT_EQ(ticks.ids[i], id);
        EXPECT_EQ(ticks.users[i], &ticks);
    }
    timer.KillTimer();
    const size_t seen = ticks.ids.size();
    // 200 ms is four periods, long enough for a tick that should not come.
    RunEventLoopFor(200);
    EXPECT_EQ(ticks.ids.size(), seen);
    timer.KillTimer();  // a second kill does nothing
}

TEST(SFTimer, StartingTwiceKeepsBothRunningAndKillStopsTheNewest) {
    auto app = MakeOffscreenApp();
    Ticks ticks;
    int first = 0;
    {
        CSFTimer timer;
        first = timer.StartTimer(50, CountTick, &ticks);
        const int second = timer.StartTimer(50, CountTick, &ticks);
        ASSERT_NE(first, 0);
        ASSERT_NE(second, 0);
        ASSERT_NE(first, second);
        // Waits until each timer has fired at least once, so neither is stalled.
        ASSERT_TRUE(ProcessEventsUntil([&] { return Count(ticks.ids, first) >= 1 && Count(ticks.ids, second) >= 1; }));

        timer.KillTimer();
        const int secondSeen = Count(ticks.ids, second);
        const int firstSeen = Count(ticks.ids, first);
        // The older timer keeps ticking twice more while the killed one's count stays the same.
        ASSERT_TRUE(ProcessEventsUntil([&] { return Count(ticks.ids, first) >= firstSeen + 2; }));
        EXPECT_EQ(Count(ticks.ids, second), secondSeen);
    }
    // Destroying the object ends the timer that KillTimer could no longer reach.
    const size_t seen = ticks.ids.size();
    RunEventLoopFor(200);
    EXPECT_EQ(ticks.ids.size(), seen);
}

TEST(SFTimer, KillWithoutStartAndTickWithoutCallbackDoNothing) {
    auto app = MakeOffscreenApp();
    CSFTimer timer;
    timer.KillTimer();
    // A null callback still gets a non-zero id, and its ticks are dropped without a crash.
    const int id = timer.StartTimer(10, nullptr, nullptr);
    EXPECT_NE(id, 0);
    RunEventLoopFor(50);
    timer.KillTimer();
    // The class carries its own meta-object, so Qt reports its real class name.
    EXPECT_STREQ(timer.metaObject()->className(), "CSFTimer");
}
