// The double-buffered task queue of a message loop: posters append to one deque under the
// lock; the loop's own thread swaps it for the drained one and runs the batch without the lock.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "SFTask.h"
#include "SFToolMutex.h"

namespace QuivraBase {

class CSFTaskQueue {
public:
    CSFTaskQueue();
    virtual ~CSFTaskQueue();
    CSFTaskQueue(const CSFTaskQueue&) = delete;
    CSFTaskQueue& operator=(const CSFTaskQueue&) = delete;

    // Any thread.
    void PushTask(const std::shared_ptr<CSFTask>& task);
    // Only the loop's own thread: runs at most one task; 1 when one ran, 0 when none was queued.
    virtual int32_t RunOneTask();
    // Looks at the posters' side only; the loop asks after RunOneTask found nothing on its side.
    bool IsEmpty();

private:
    using TaskDeque = std::deque<std::shared_ptr<CSFTask>>;
    TaskDeque m_producer;
    TaskDeque m_consumer;
    SF_SOFT_BASE::CSFToolMutex m_mutex;
};

}  // namespace QuivraBase
