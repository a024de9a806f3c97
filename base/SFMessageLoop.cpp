#include "SFMessageLoop.h"

#include "SFMessageControlDefault.h"
#include "SFMessageControlQt.h"

namespace QuivraBase {

std::shared_ptr<CSFMessageLoop> CSFMessageLoop::CreateMessageLoop(int32_t type) {
    auto loop = std::make_shared<CSFMessageLoop>();
    // The driver holds the loop weakly: the loop owns its driver, not the other way round.
    std::weak_ptr<CSFMessageControl::CDelegate> delegate = loop;
    if (type == kDriverQt)
        loop->m_control = std::make_shared<CSFMessageControl_Qt>(delegate);
    else if (type == kDriverWorker)
        loop->m_control = std::make_shared<CSFMessageControl_Default>(delegate);
    return loop;
}

void CSFMessageLoop::PostTask(const std::shared_ptr<CSFTask>& task) { Post(m_queue, task); }

void CSFMessageLoop::PostLowPriorityTask(const std::shared_ptr<CSFTask>& task) { Post(m_lowPriorityQueue, task); }

void CSFMessageLoop::Post(CSFTaskQueue& queue, const std::shared_ptr<CSFTask>& task) {
    if (!task) return;
    queue.PushTask(task);
    // The task is queued before the driver is woken, so a driver about to sleep either sees it
    // or is woken after it decided to sleep.
    if (m_control) m_control->Notify();
}

void CSFMessageLoop::Run() {
    if (m_control) m_control->Run();
}

}  // namespace QuivraBase
