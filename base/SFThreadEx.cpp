#include "SFThreadEx.h"

#include <unistd.h>

#include <cstdio>

namespace QuivraBase {

CSFThreadEx_Qt::CSFThreadEx_Qt(int32_t driverType, int32_t stackSize)
    : m_driverType(driverType), m_stackSize(stackSize), m_loop(CSFMessageLoop::CreateMessageLoop(driverType)) {}

CSFThreadEx_Qt::~CSFThreadEx_Qt() = default;

std::shared_ptr<CSFThreadEx_Qt> CSFThreadEx_Qt::CreateThreadEx(const int32_t params[2]) {
    return std::shared_ptr<CSFThreadEx_Qt>(new CSFThreadEx_Qt(params[0], params[1]));
}

int32_t CSFThreadEx_Qt::Start() {
    if (m_thread.IsRunning()) return 0;
    m_startEvent.Create(0, 1);
    // The new thread copies this pointer before it signals the start, so it may live on our stack.
    std::shared_ptr<CSFThreadEx_Qt> self = shared_from_this();
    if (!m_thread.Create(m_stackSize, &CSFThreadEx_Qt::ThreadEntry, &self, 0, nullptr)) {
        // No start signal can come from a thread that does not exist.
        m_startEvent.Close();
        std::fprintf(stderr, "CSFThreadEx_Qt: the worker thread could not be started\n");
        return -1;
    }
    m_startEvent.Wait(-1);
    m_startEvent.Close();
    return 0;
}

int32_t CSFThreadEx_Qt::Stop(int32_t milliseconds) {
    if (!m_thread.IsRunning()) return -1;
    if (std::shared_ptr<CSFMessageControl> control = m_loop->GetControl()) control->Stop();
    const int32_t result = m_thread.Wait(milliseconds);
    if (result != 0) {
        std::fprintf(stderr, "CSFThreadEx_Qt: a worker is still busy after %d ms; it is left to finish\n",
                     milliseconds);
        m_thread.Terminate(0);
    }
    return result;
}

uint32_t CSFThreadEx_Qt::ThreadEntry(void* parameter) {
    std::shared_ptr<CSFThreadEx_Qt> self = *static_cast<std::shared_ptr<CSFThreadEx_Qt>*>(parameter);
    self->ThreadProc();
    return 0;
}

void CSFThreadEx_Qt::ThreadProc() {
    // The id is in place before Start returns, for whoever looks at it next.
    m_loop->SetThreadId(static_cast<uint32_t>(gettid()));
    m_startEvent.Set();
    m_loop->Run();
}

}  // namespace QuivraBase
