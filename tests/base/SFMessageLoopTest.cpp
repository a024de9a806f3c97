/*
 * Exercises the message-loop library through three things. Worker threads from CSFThreadEx_Qt run
 * posted tasks in order. A Qt-driven main loop runs tasks on the GUI thread between Qt events. A
 * process-wide manager maps loop ids such as ML_MAIN and ML_SDK to loops. Tasks record what ran,
 * and on which thread, in a shared Journal. The test thread either waits on the Journal's done
 * event or, for the main loop, pumps Qt events with ProcessEventsUntil. LoopTest's TearDown shuts
 * the manager down so no registration carries over to the next test.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "QtTestWait.h"
#include "SFConcreteTask.h"
#include "SFEvent.h"
#include "SFMessageControlQt.h"
#include "SFMessageLoop.h"
#include "SFMessageLoopManager.h"
#include "SFMessageLoops.h"
#include "SFThreadEx.h"

using namespace QuivraBase;
using SF_SOFT_BASE::CSFEvent;

namespace {

// The kernel thread id. The tests compare it with GetThreadId, so they require the loop to report
// the same kind of id.
uint32_t CurrentThreadId() { return static_cast<uint32_t>(gettid()); }

// /proc/self/task has one entry per thread, plus . and .. which are skipped. An unreadable
// directory gives 0 both before and after. Tests compare counts to prove every worker was joined.
int CountThreads() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

// A log that tasks on any thread append to.
struct Journal {
    std::mutex lock;
    std::vector<std::string> entries;
    std::vector<uint32_t> threads;
    CSFEvent done;

    Journal() { done.Create(0, 1); }
    // The entry and the thread id are appended under one lock, so entries[k] and threads[k] always
    // describe the same task.
    void Add(std::string entry) {
        std::lock_guard<std::mutex> guard(lock);
        entries.push_back(std::move(entry));
        threads.push_back(CurrentThreadId());
    }
    void Finish() { done.Set(); }
    size_t Size() {
        std::lock_guard<std::mutex> guard(lock);
        return entries.size();
    }
};

// The second value is the one the start-failure test sets to -1.
const int32_t kWorkerParams[2] = {CSFMessageLoop::kDriverWorker, 0};

// Keeps the manager empty between tests, whatever a test registered.
class LoopTest : public testing::Test {
protected:
    void TearDown() override { CSFMessageLoopManager::Shutdown(); }
};

}  // namespace

using WorkerLoop = LoopTest;

// Tasks posted before Start are queued and must run after it, in posting order, all on the worker.
// The null task posted last must not disturb the run or Stop.
TEST_F(WorkerLoop, TasksPostedBeforeTheWorkerStartsRunInOrderOnIt) {
    auto journal = std::make_shared<Journal>();
    std::shared_ptr<CSFThreadEx_Qt> worker = CSFThreadEx_Qt::CreateThreadEx(kWorkerParams);
    std::shared_ptr<CSFMessageLoop> loop = worker->GetMessageLoop();
    for (const char* name : {"1", "2", "3"}) loop->PostTask(CreateTask(&Journal::Add, journal, std::string(name)));
    loop->PostTask(CreateTask(&Journal::Finish, journal));
    loop->PostTask(nullptr);

    ASSERT_EQ(worker->Start(), 0);
    const uint32_t workerId = loop->GetThreadId();
    EXPECT_NE(workerId, CurrentThreadId());
    ASSERT_EQ(journal->done.Wait(5000), 0);
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"1", "2", "3"}));
    for (uint32_t id : journal->threads) EXPECT_EQ(id, workerId);
    EXPECT_EQ(worker->Stop(-1), 0);
}

// Three threads post fifty tasks each through the manager's ML_SDK entry. Posters may interleave,
// but each poster's numbers must appear in order, 0 to 49, with none missing or repeated. Finish
// is posted after the joins, so every poster task is queued before it.
TEST_F(WorkerLoop, ThreePostersOfFiftyToMlSdkLoseAndRepeatNothing) {
    std::shared_ptr<CSFThreadEx_Qt> worker = CSFThreadEx_Qt::CreateThreadEx(kWorkerParams);
    ASSERT_EQ(worker->Start(), 0);
    CSFMessageLoopManager::GetInstance()->RegisterMessageLoop(worker->GetMessageLoop(), ML_SDK);
    const uint32_t workerId = worker->GetMessageLoop()->GetThreadId();

    constexpr int kPosters = 3;
    constexpr int kTasks = 50;
    auto journal = std::make_shared<Journal>();
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([p, journal] {
            for (int i = 0; i < kTasks; ++i) {
                std::shared_ptr<CSFTask> task =
                    CreateTask(&Journal::Add, journal, std::to_string(p) + ":" + std::to_string(i));
                SetTaskDebugInfo(task, ML_SDK, __FILE__, __LINE__, "&Journal::Add", "Poster", 1);
                CSFMessageLoopManager::GetInstance()->GetMessageLoop(ML_SDK)->PostTask(task);
            }
        });
    }
    for (std::thread& poster : posters) poster.join();
    CSFMessageLoopManager::GetInstance()->GetMessageLoop(ML_SDK)->PostTask(CreateTask(&Journal::Finish, journal));
    ASSERT_EQ(journal->done.Wait(10000), 0);

    ASSERT_EQ(journal->entries.size(), static_cast<size_t>(kPosters * kTasks));
    std::vector<int> next(kPosters, 0);
    for (size_t k = 0; k < journal->entries.size(); ++k) {
        const std::string& entry = journal->entries[k];
        const int p = std::stoi(entry.substr(0, entry.find(':')));
        const int i = std::stoi(entry.substr(entry.find(':') + 1));
        EXPECT_EQ(i, next[p]) << "poster " << p << " out of order or repeated";
        next[p] = i + 1;
        EXPECT_EQ(journal->threads[k], workerId);
    }
    EXPECT_EQ(worker->Stop(-1), 0);
}

// Each round waits for its own Finish before posting again, so every post reaches a worker that
// has just gone idle. A lost wake-up shows as a 5 s timeout in that round.
TEST_F(WorkerLoop, WakesForEachPostAfterGoingIdle) {
    std::shared_ptr<CSFThreadEx_Qt> worker = CSFThreadEx_Qt::CreateThreadEx(kWorkerParams);
    ASSERT_EQ(worker->Start(), 0);
    auto journal = std::make_shared<Journal>();
    // Each post comes when the worker has just drained its queue and is about to block or blocked.
    for (int i = 0; i < 20; ++i) {
        worker->GetMessageLoop()->PostTask(CreateTask(&Journal::Add, journal, std::to_string(i)));
        worker->GetMessageLoop()->PostTask(CreateTask(&Journal::Finish, journal));
        ASSERT_EQ(journal->done.Wait(5000), 0) << "post " << i << " was not seen";
        // Reset so the next Wait blocks until the next round's Finish.
        journal->done.Reset();
    }
    EXPECT_EQ(journal->Size(), 20u);
    EXPECT_EQ(worker->Stop(-1), 0);
}

// Both low-priority tasks are posted before the normal one, yet the normal one must run first.
// Finish sits behind "low" in the same queue, so done means both have run.
TEST_F(WorkerLoop, FirstQueueRunsBeforeEarlierLowPriorityTasks) {
    std::shared_ptr<CSFThreadEx_Qt> worker = CSFThreadEx_Qt::CreateThreadEx(kWorkerParams);
    auto journal = std::make_shared<Journal>();
    std::shared_ptr<CSFMessageLoop> loop = worker->GetMessageLoop();
    loop->PostLowPriorityTask(CreateTask(&Journal::Add, journal, std::string("low")));
    loop->PostLowPriorityTask(CreateTask(&Journal::Finish, journal));
    loop->PostTask(CreateTask(&Journal::Add, journal, std::string("high")));
    ASSERT_EQ(worker->Start(), 0);
    ASSERT_EQ(journal->done.Wait(5000), 0);
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"high", "low"}));
    EXPECT_EQ(worker->Stop(-1), 0);
}

// 200 start and stop pairs, the odd ones with a task in flight. Each Stop must return 0 within 5
// s, and the thread count must come back to where it started.
TEST_F(WorkerLoop, StopJoinsEvenWhenItRacesTheWorkerGoingToSleep) {
    const int before = CountThreads();
    for (int i = 0; i < 200; ++i) {
        std::shared_ptr<CSFThreadEx_Qt> worker = CSFThreadEx_Qt::CreateThreadEx(kWorkerParams);
        ASSERT_EQ(worker->Start(), 0);
        if (i % 2) worker->GetMessageLoop()->PostTask(CreateTask(&Journal::Finish, std::make_shared<Journal>()));
        ASSERT_EQ(worker->Stop(5000), 0) << "round " << i;
    }
    EXPECT_EQ(CountThreads(), before);
}

// Once the only outside shared_ptr leaves scope, the weak_ptr must still lock. The running worker
// keeps itself alive and still runs posted tasks.
TEST_F(WorkerLoop, AWorkerWithoutOutsideOwnersKeepsRunning) {
    auto journal = std::make_shared<Journal>();
    std::weak_ptr<CSFThreadEx_Qt> watch;
    std::shared_ptr<CSFMessageLoop> loop;
    {
        std::shared_ptr<CSFThreadEx_Qt> worker = CSFThreadEx_Qt::CreateThreadEx(kWorkerParams);
        ASSERT_EQ(worker->Start(), 0);
        watch = worker;
        loop = worker->GetMessageLoop();
    }
    std::shared_ptr<CSFThreadEx_Qt> worker = watch.lock();
    ASSERT_NE(worker, nullptr);
    loop->PostTask(CreateTask(&Journal::Finish, journal));
    EXPECT_EQ(journal->done.Wait(5000), 0);
    EXPECT_EQ(worker->Stop(5000), 0);
}

// Start must return -1 at once rather than wait for a thread that never starts. Stopping a worker
// that never started returns -1.
TEST_F(WorkerLoop, StartFailsInsteadOfWaitingWhenNoThreadCanStart) {
    const int32_t params[2] = {CSFMessageLoop::kDriverWorker, -1};  // a stack no thread can have
    std::shared_ptr<CSFThreadEx_Qt> worker = CSFThreadEx_Qt::CreateThreadEx(params);
    EXPECT_EQ(worker->Start(), -1);
    EXPECT_EQ(worker->Stop(0), -1);
}

// GetInstance returns one shared object. A second registration under ML_HELPER replaces the first,
// and an unregistered id gives null. After Shutdown the registrations are gone, but the manager
// pointer held from before stays usable.
TEST_F(LoopTest, ManagerRegistersReplacesAndLooksUp) {
    std::shared_ptr<CSFMessageLoopManager> manager = CSFMessageLoopManager::GetInstance();
    EXPECT_EQ(manager, CSFMessageLoopManager::GetInstance());
    std::shared_ptr<CSFMessageLoop> first = CSFMessageLoop::CreateMessageLoop(5);
    std::shared_ptr<CSFMessageLoop> second = CSFMessageLoop::CreateMessageLoop(5);
    EXPECT_EQ(first->GetControl(), nullptr);
    first->PostTask(CreateTask(&Journal::Finish, std::make_shared<Journal>()));  // no driver: queued only
    manager->RegisterMessageLoop(first, ML_HELPER);
    manager->RegisterMessageLoop(second, ML_HELPER);
    EXPECT_EQ(manager->GetMessageLoop(ML_HELPER), second);
    EXPECT_EQ(manager->GetMessageLoop(7), nullptr);
    CSFMessageLoopManager::Shutdown();
    EXPECT_EQ(manager->GetMessageLoop(ML_HELPER), nullptr);
}

namespace {

// Notes when the Qt event posted to it is handled.
class EventProbe : public QObject {
public:
    explicit EventProbe(Journal* journal) : m_journal(journal) {}
    // Only QEvent::User is recorded, and everything else goes to QObject. Returning true marks the
    // event as handled.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        m_journal->Add("qt event");
        return true;
    }

private:
    Journal* m_journal;
};

struct GuiTasks {
    Journal* journal;
    EventProbe* probe;
    // Runs as the first task and posts a Qt event from inside it. The test can then see whether
    // that event had to wait for every queued task.
    void PostQtEvent() {
        journal->Add("task 0");
        QCoreApplication::postEvent(probe, new QEvent(QEvent::User));
    }
};

}  // namespace

using MainLoop = LoopTest;

// Nothing runs when posted. All tasks must run on the test thread in posting order. The Qt event
// must land after task 0 and before the last entry, so the driver lets Qt events in between tasks.
// Once the queue is empty the driver stops ticking, and a new post must start it again.
TEST_F(MainLoop, RunsTasksInOrderBetweenQtEventsAndGoesIdle) {
    auto journal = std::make_shared<Journal>();
    std::shared_ptr<CSFMessageLoop> loop = CSFMessageLoop::CreateMessageLoop(CSFMessageLoop::kDriverQt);
    CSFMessageLoopManager::GetInstance()->RegisterMessageLoop(loop, ML_MAIN);
    auto* control = static_cast<CSFMessageControl_Qt*>(loop->GetControl().get());

    EventProbe probe(journal.get());
    GuiTasks tasks{journal.get(), &probe};
    loop->PostTask(CreateTask(&GuiTasks::PostQtEvent, &tasks));
    constexpr int kTasks = 10;
    for (int i = 1; i < kTasks; ++i) loop->PostTask(CreateTask(&Journal::Add, journal, "task " + std::to_string(i)));
    EXPECT_EQ(journal->Size(), 0u);  // nothing runs before the event loop does

    // Ten task entries plus the one "qt event" entry.
    ASSERT_TRUE(ProcessEventsUntil([&] { return journal->Size() == kTasks + 1; }));
    std::vector<std::string> tasksOnly;
    size_t eventAt = 0;
    for (size_t k = 0; k < journal->entries.size(); ++k) {
        EXPECT_EQ(journal->threads[k], CurrentThreadId());
        if (journal->entries[k] == "qt event")
            eventAt = k;
        else
            tasksOnly.push_back(journal->entries[k]);
    }
    for (int i = 0; i < kTasks; ++i) EXPECT_EQ(tasksOnly[i], "task " + std::to_string(i));
    EXPECT_GT(eventAt, 0u);
    EXPECT_LT(eventAt, journal->entries.size() - 1) << "the Qt event waited for every task";

    EXPECT_TRUE(ProcessEventsUntil([&] { return !control->IsTicking(); })) << "the driver does not go idle";
    loop->PostTask(CreateTask(&Journal::Add, journal, std::string("again")));
    ASSERT_TRUE(ProcessEventsUntil([&] { return journal->Size() == kTasks + 2; }));
    EXPECT_EQ(journal->entries.back(), "again");
    EXPECT_TRUE(ProcessEventsUntil([&] { return !control->IsTicking(); }));
}

namespace {

// The road of a batch job: device work on ML_SDK, its result back on ML_MAIN.
struct Job : std::enable_shared_from_this<Job> {
    std::atomic<uint32_t> workerThread{0};
    std::atomic<uint32_t> resultThread{0};
    std::atomic<int> result{0};

    // Runs on ML_SDK, doubles its input, and posts the result to ML_MAIN, where Task_Work_Ret
    // records it and its thread.
    void Task_Work(int input) {
        workerThread = CurrentThreadId();
        std::shared_ptr<CSFTask> task = CreateTask(&Job::Task_Work_Ret, shared_from_this(), input * 2);
        SetTaskDebugInfo(task, ML_MAIN, __FILE__, __LINE__, "&Job::Task_Work_Ret", "Job::Task_Work", 1);
        CSFMessageLoopManager::GetInstance()->GetMessageLoop(ML_MAIN)->PostTask(task);
    }
    void Task_Work_Ret(int output) {
        resultThread = CurrentThreadId();
        result = output;
    }
};

}  // namespace

// CSFMessageLoops::Start must return 1 and register the loops. 21 goes out to the SDK worker and
// 42 must come back on the test thread. A zero result still means the job has not finished.
TEST_F(MainLoop, WorkerResultComesBackToTheGuiThread) {
    CSFMessageLoops loops;
    ASSERT_EQ(loops.Start(), 1);
    auto job = std::make_shared<Job>();
    CSFMessageLoopManager::GetInstance()->GetMessageLoop(ML_SDK)->PostTask(CreateTask(&Job::Task_Work, job, 21));
    ASSERT_TRUE(ProcessEventsUntil([&] { return job->result != 0; }));
    EXPECT_EQ(job->result.load(), 42);
    EXPECT_EQ(job->resultThread.load(), CurrentThreadId());
    EXPECT_NE(job->workerThread.load(), CurrentThreadId());
    EXPECT_EQ(job->workerThread.load(), CSFMessageLoopManager::GetInstance()->GetMessageLoop(ML_SDK)->GetThreadId());
    loops.Stop();
}

// Two full start and stop rounds. ML_MAIN must report the test thread. One task on each of the
// four loops must run. After Stop, no id may be registered and no worker thread may remain.
TEST_F(MainLoop, FourLoopsStartAndStopTwice) {
    const int before = CountThreads();
    for (int round = 0; round < 2; ++round) {
        CSFMessageLoops loops;
        ASSERT_EQ(loops.Start(), 1);
        std::shared_ptr<CSFMessageLoopManager> manager = CSFMessageLoopManager::GetInstance();
        EXPECT_EQ(manager->GetMessageLoop(ML_MAIN)->GetThreadId(), CurrentThreadId());
        auto journal = std::make_shared<Journal>();
        for (int id : {ML_MAIN, ML_HELPER, ML_SDK, ML_LOG}) {
            std::shared_ptr<CSFMessageLoop> loop = manager->GetMessageLoop(id);
            ASSERT_NE(loop, nullptr) << id;
            loop->PostTask(CreateTask(&Journal::Add, journal, std::to_string(id)));
        }
        ASSERT_TRUE(ProcessEventsUntil([&] { return journal->Size() == 4; }));
        // Whether a task still queued when its worker stops runs or is dropped, its target goes.
        std::weak_ptr<Journal> watch = journal;
        manager->GetMessageLoop(ML_LOG)->PostTask(CreateTask(&Journal::Add, journal, std::string("late")));
        // Only the "late" task's copy now holds the Journal. Whether that task runs or is dropped,
        // Stop must free it, as the expired weak_ptr shows.
        journal.reset();

        loops.Stop();
        for (int id : {ML_MAIN, ML_HELPER, ML_SDK, ML_LOG}) EXPECT_EQ(manager->GetMessageLoop(id), nullptr) << id;
        EXPECT_EQ(CountThreads(), before) << "round " << round << ": a worker was not joined";
        EXPECT_TRUE(watch.expired());
        // A second Stop on stopped loops must change nothing.
        loops.Stop();  // a second stop changes nothing
    }
}
