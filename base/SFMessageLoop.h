// A message loop: two task queues (normal and low priority) and the driver that runs them on
// the loop's one thread. Any thread may post.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "SFMessageControl.h"
#include "SFTask.h"
#include "SFTaskQueue.h"

namespace QuivraBase {

class CSFMessageLoop : public CSFMessageControl::CDelegate {
public:
    // The driver types of CreateMessageLoop.
    enum { kDriverQt = 0, kDriverWorker = 1 };

    CSFMessageLoop() = default;
    CSFMessageLoop(const CSFMessageLoop&) = delete;
    CSFMessageLoop& operator=(const CSFMessageLoop&) = delete;

    // Type 0: driven by the Qt event loop of the calling (GUI) thread; type 1: by a worker
    // thread that calls Run; any other type: no driver.
    static std::shared_ptr<CSFMessageLoop> CreateMessageLoop(int32_t type);

    // An empty task is ignored.
    void PostTask(const std::shared_ptr<CSFTask>& task);
    void PostLowPriorityTask(const std::shared_ptr<CSFTask>& task);
    // Drives the loop on the calling thread until the driver is stopped (worker driver).
    void Run();
    std::shared_ptr<CSFMessageControl> GetControl() const { return m_control; }
    void SetThreadId(uint32_t id) { m_threadId = id; }
    uint32_t GetThreadId() const { return m_threadId; }

    int32_t RunOneTask() override { return m_queue.RunOneTask(); }
    int32_t Reserved() override { return 0; }
    int32_t RunOneLowPriorityTask() override { return m_lowPriorityQueue.RunOneTask(); }
    int32_t IsIdle() override { return m_queue.IsEmpty() && m_lowPriorityQueue.IsEmpty() ? 1 : 0; }

private:
    void Post(CSFTaskQueue& queue, const std::shared_ptr<CSFTask>& task);

    CSFTaskQueue m_queue;
    CSFTaskQueue m_lowPriorityQueue;
    std::shared_ptr<CSFMessageControl> m_control;
    std::atomic<uint32_t> m_threadId{0};
};

}  // namespace QuivraBase
