#include "SFTaskQueue.h"

namespace QuivraBase {

using SF_SOFT_BASE::CSFToolAutoMutexLock;

CSFTaskQueue::CSFTaskQueue() = default;

CSFTaskQueue::~CSFTaskQueue() {
    // Tasks still queued are released without running.
    CSFToolAutoMutexLock lock(m_mutex);
    m_producer.clear();
    m_consumer.clear();
}

void CSFTaskQueue::PushTask(const std::shared_ptr<CSFTask>& task) {
    CSFToolAutoMutexLock lock(m_mutex);
    m_producer.push_back(task);
}

int32_t CSFTaskQueue::RunOneTask() {
    if (m_consumer.empty()) {
        CSFToolAutoMutexLock lock(m_mutex);
        if (m_producer.empty()) return 0;
        m_consumer.swap(m_producer);
    }
    // The entry keeps the task alive while it runs and is dropped only afterwards.
    m_consumer.front()->Execute();
    m_consumer.pop_front();
    return 1;
}

bool CSFTaskQueue::IsEmpty() {
    CSFToolAutoMutexLock lock(m_mutex);
    return m_producer.empty();
}

}  // namespace QuivraBase
