// The worker driver: runs its loop on the calling (worker) thread, one task a pass with a short
// pause after each, and sleeps on its wake event while both queues are empty.
#pragma once

#include <atomic>
#include <memory>

#include "SFEvent.h"
#include "SFMessageControl.h"
#include "SFToolMutex.h"

namespace QuivraBase {

class CSFMessageControl_Default : public CSFMessageControl {
public:
    explicit CSFMessageControl_Default(std::weak_ptr<CDelegate> delegate);
    ~CSFMessageControl_Default() override;

    // Returns once Stop was called (or at once when the loop is gone or the driver stopped).
    void Run() override;
    void Notify() override;
    // Any thread: the worker finishes the task it is running, if any, and leaves Run.
    void Stop() override;
    void Wakeup() override { Notify(); }

private:
    std::weak_ptr<CDelegate> m_delegate;
    SF_SOFT_BASE::CSFEvent m_wakeEvent;
    SF_SOFT_BASE::CSFToolMutex m_controlMutex;
    std::atomic<int32_t> m_running{1};
};

}  // namespace QuivraBase
