/*
 * Tests CSFTaskQueue and the tasks made by CreateTask. The queue runs one task per RunOneTask
 * call, in posting order. Each task holds a shared owner of its target plus copies of its
 * arguments. The global TaskTraceSwitch and SetTaskTraceLevel decide whether SetTaskDebugInfo
 * records anything and which trace lines reach stderr.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SFConcreteTask.h"
#include "SFTaskQueue.h"

using namespace QuivraBase;

namespace {

struct Recorder {
    std::vector<std::string> calls;
    void Note(std::string text) { calls.push_back(std::move(text)); }
    void NoteSize(const std::vector<int>& values) { calls.push_back(std::to_string(values.size())); }
};

// Restores the trace settings that a test changed.
class TraceSettings : public testing::Test {
protected:
    // The switch and level are process-wide, so they are reset to off and level 1 after each trace
    // test to keep one test from affecting the next.
    void TearDown() override {
        TaskTraceSwitch = 0;
        SetTaskTraceLevel(1);
    }
};

}  // namespace

TEST(SFTaskQueue, RunsOneTaskPerCallInPostingOrder) {
    auto recorder = std::make_shared<Recorder>();
    CSFTaskQueue queue;
    // On an empty queue RunOneTask returns 0, which is also what ends the drain loops below.
    EXPECT_EQ(queue.RunOneTask(), 0);
    EXPECT_TRUE(queue.IsEmpty());
    for (const char* name : {"a", "b", "c"}) queue.PushTask(CreateTask(&Recorder::Note, recorder, std::string(name)));
    EXPECT_FALSE(queue.IsEmpty());

    EXPECT_EQ(queue.RunOneTask(), 1);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"a"});
    // A task posted while the batch drains runs after it.
    queue.PushTask(CreateTask(&Recorder::Note, recorder, std::string("late")));
    while (queue.RunOneTask()) {
    }
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"a", "b", "c", "late"}));
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(SFTaskQueue, TaskPostedByARunningTaskRunsLater) {
    CSFTaskQueue queue;
    std::vector<int> order;
    struct Poster {
        CSFTaskQueue* queue;
        std::vector<int>* order;
        void First() {
            order->push_back(1);
            // This is posted while First runs, so it lands behind Second, which was already
            // queued, and the order becomes 1, 2, 3.
            queue->PushTask(CreateTask(&Poster::Third, this));
        }
        void Second() { order->push_back(2); }
        void Third() { order->push_back(3); }
    } poster{&queue, &order};
    queue.PushTask(CreateTask(&Poster::First, &poster));
    queue.PushTask(CreateTask(&Poster::Second, &poster));
    while (queue.RunOneTask()) {
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SFConcreteTask, KeepsItsTargetAliveAndCopiesArguments) {
    auto recorder = std::make_shared<Recorder>();
    std::weak_ptr<Recorder> watch = recorder;
    std::vector<int> values{1, 2, 3};
    std::shared_ptr<CSFTask> task = CreateTask(&Recorder::NoteSize, recorder, values);
    // Clearing the vector and dropping the test's pointer do not affect the task: it still records
    // a size of 3 and keeps the recorder alive.
    values.clear();
    recorder.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(task->Execute(), 1);
    EXPECT_EQ(watch.lock()->calls, std::vector<std::string>{"3"});
    task.reset();
    // Releasing the last task reference releases the recorder.
    EXPECT_TRUE(watch.expired());
}

TEST(SFConcreteTask, QueueDropsUnrunTasksAndTheirTargets) {
    auto recorder = std::make_shared<Recorder>();
    std::weak_ptr<Recorder> watch = recorder;
    {
        CSFTaskQueue queue;
        queue.PushTask(CreateTask(&Recorder::Note, recorder, std::string("never")));
        recorder.reset();
        EXPECT_FALSE(watch.expired());
    }
    // A queue destroyed with tasks still in it releases those tasks, and so their targets.
    EXPECT_TRUE(watch.expired());
}

TEST(CTaskBase, LoopNames) {
    auto task = CreateTask(&Recorder::Note, std::make_shared<Recorder>(), std::string());
    // Ids 1 to 4 have names; 0 and any other id give UNKNOWN.
    const std::pair<int, const char*> names[] = {{1, "ML_MAIN"}, {2, "ML_HELPER"}, {3, "ML_SDK"},
                                                 {4, "ML_LOG"},  {0, "UNKNOWN"},   {7, "UNKNOWN"}};
    for (const auto& [id, name] : names) {
        task->SetLoopId(id);
        EXPECT_EQ(task->GetLoopName(), name);
    }
    // A new task starts at trace level 1 with a positive creation time.
    EXPECT_EQ(task->GetTraceLevel(), 1);
    EXPECT_GT(task->GetCreateTime(), 0);
}

using TaskTrace = TraceSettings;

TEST_F(TaskTrace, OffByDefaultStampsAndWritesNothing) {
    ASSERT_EQ(TaskTraceSwitch.load(), 0);
    auto recorder = std::make_shared<Recorder>();
    testing::internal::CaptureStderr();
    {
        auto task = CreateTask(&Recorder::Note, recorder, std::string("x"));
        SetTaskDebugInfo(task, ML_SDK, "Poster.cpp", 12, "&Recorder::Note", "Poster::Post", 1);
        // With tracing off, SetTaskDebugInfo stores nothing, leaving the names empty and the loop
        // id 0, yet Execute still runs the call.
        EXPECT_EQ(task->GetTaskName(), "");
        EXPECT_EQ(task->GetCallerName(), "");
        EXPECT_EQ(task->GetFileName(), "");
        EXPECT_EQ(task->GetLoopId(), 0);
        task->Execute();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(TaskTrace, LevelsChooseTheLines) {
    struct Case {
        int level;
        bool queueCost;
        bool destroy;
    };
    // Level 1 writes only the PostMessage and Execute Cost lines; level 2 also writes the Queue
    // Cost and Destroy lines.
    for (const Case& c : {Case{1, false, false}, Case{2, true, true}}) {
        TaskTraceSwitch = 1;
        SetTaskTraceLevel(c.level);
        testing::internal::CaptureStderr();
        {
            auto task = CreateTask(&Recorder::Note, std::make_shared<Recorder>(), std::string("x"));
            SetTaskDebugInfo(task, ML_SDK, "Poster.cpp", 12, "&Recorder::Note", "Poster::Post", 1);
            EXPECT_EQ(task->GetTaskName(), "&Recorder::Note");
            EXPECT_EQ(task->GetLine(), 12);
            task->Execute();
        }
        const std::string trace = testing::internal::GetCapturedStderr();
        EXPECT_NE(trace.find("|【ML_SDK         】|【PostMessage    】|             |<&Recorder::Note> called by "
                             "<Poster::Post> at file Poster.cpp, line 12.\n"),
                  std::string::npos)
            << trace;
        EXPECT_NE(trace.find("【Execute Cost   】|"), std::string::npos) << trace;
        EXPECT_NE(trace.find(" ms|<&Recorder::Note>.\n"), std::string::npos) << trace;
        EXPECT_EQ(trace.find("Queue Cost") != std::string::npos, c.queueCost) << trace;
        EXPECT_EQ(trace.find("Destroy") != std::string::npos, c.destroy) << trace;
    }
}

TEST_F(TaskTrace, TasksAboveTheLevelAreNotTraced) {
    TaskTraceSwitch = 1;
    SetTaskTraceLevel(1);
    testing::internal::CaptureStderr();
    {
        auto task = CreateTask(&Recorder::Note, std::make_shared<Recorder>(), std::string("x"));
        // The task's own level of 2 is above the global level of 1, so nothing is written for it.
        SetTaskDebugInfo(task, ML_MAIN, "Poster.cpp", 1, "&Recorder::Note", "Poster::Post", 2);
        task->Execute();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
