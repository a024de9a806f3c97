// Worker threads that each drive one message loop.
#pragma once

#include <cstdint>
#include <memory>

#include "SFEvent.h"
#include "SFMessageLoop.h"
#include "SFThread.h"

namespace QuivraBase {

class CSFThreadEx {
public:
    // The body that a new thread runs.
    class CDelegate {
    public:
        virtual void ThreadProc() = 0;
        virtual ~CDelegate() = default;
    };
};

// Always lives in a shared pointer. A running thread holds its own reference, so dropping every
// outside pointer neither stops the thread nor frees the object.
class CSFThreadEx_Qt : public CSFThreadEx::CDelegate, public std::enable_shared_from_this<CSFThreadEx_Qt> {
public:
    // params[0]: the driver type of the loop (CSFMessageLoop::CreateMessageLoop; 1 for a worker).
    // params[1]: the thread's stack size in bytes, 0 for the platform's default.
    // No thread runs yet.
    static std::shared_ptr<CSFThreadEx_Qt> CreateThreadEx(const int32_t params[2]);

    CSFThreadEx_Qt(const CSFThreadEx_Qt&) = delete;
    CSFThreadEx_Qt& operator=(const CSFThreadEx_Qt&) = delete;
    ~CSFThreadEx_Qt() override;

    // Starts the thread and returns 0 once its body runs (at once when it already runs);
    // -1 when the thread could not be started.
    int32_t Start();
    // Stops the loop's driver and waits for the thread to end: 0 when it has ended (it is joined),
    // 258 when it is still finishing a task after `milliseconds` (-1 = no limit; it is then left to
    // end on its own), -1 when no thread was started.
    int32_t Stop(int32_t milliseconds);
    std::shared_ptr<CSFMessageLoop> GetMessageLoop() const { return m_loop; }

    void ThreadProc() override;

private:
    CSFThreadEx_Qt(int32_t driverType, int32_t stackSize);
    static uint32_t ThreadEntry(void* parameter);

    int32_t m_driverType;
    int32_t m_stackSize;
    SF_SOFT_BASE::CSFEvent m_startEvent;
    std::shared_ptr<CSFMessageLoop> m_loop;
    SF_SOFT_BASE::CSFThread m_thread;
};

}  // namespace QuivraBase
