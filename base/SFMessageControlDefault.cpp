#include "SFMessageControlDefault.h"

#include "SFSystem.h"

namespace QuivraBase {

using SF_SOFT_BASE::CSFSystem;
using SF_SOFT_BASE::CSFToolAutoMutexLock;

namespace {
// Keeps one busy worker from hogging a processor; bounds it to about 200 tasks a second.
constexpr int32_t kPauseAfterTaskMs = 5;
}  // namespace

CSFMessageControl_Default::CSFMessageControl_Default(std::weak_ptr<CDelegate> delegate)
    : m_delegate(std::move(delegate)) {
    m_wakeEvent.Create(1, 1);
}

CSFMessageControl_Default::~CSFMessageControl_Default() {
    if (m_running) Stop();
    m_wakeEvent.Close();
}

void CSFMessageControl_Default::Run() {
    if (m_delegate.expired() || !m_running) return;
    while (m_running) {
        std::shared_ptr<CDelegate> loop = m_delegate.lock();
        if (!loop) return;
        if (loop->RunOneTask() || loop->RunOneLowPriorityTask()) {
            CSFSystem::Sleep(kPauseAfterTaskMs);
            continue;
        }
        CSFToolAutoMutexLock lock(m_controlMutex);
        // The running flag is looked at under the mutex too: a Stop between the test at the top
        // of the pass and here has already set the event, and the reset must not swallow that.
        if (m_running && loop->IsIdle()) {
            m_wakeEvent.Reset();
            lock.Unlock();
            loop.reset();
            m_wakeEvent.Wait(-1);
        }
    }
}

void CSFMessageControl_Default::Notify() {
    CSFToolAutoMutexLock lock(m_controlMutex);
    m_wakeEvent.Set();
}

void CSFMessageControl_Default::Stop() {
    m_running = 0;
    CSFToolAutoMutexLock lock(m_controlMutex);
    m_wakeEvent.Set();
}

}  // namespace QuivraBase
