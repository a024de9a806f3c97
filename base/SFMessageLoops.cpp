#include "SFMessageLoops.h"

#include <unistd.h>

#include "SFMessageLoopManager.h"

namespace QuivraBase {

CSFMessageLoops::~CSFMessageLoops() { Stop(); }

int32_t CSFMessageLoops::Start() {
    if (m_mainLoop) return 1;
    std::shared_ptr<CSFMessageLoopManager> manager = CSFMessageLoopManager::GetInstance();
    m_mainLoop = CSFMessageLoop::CreateMessageLoop(CSFMessageLoop::kDriverQt);
    m_mainLoop->SetThreadId(static_cast<uint32_t>(gettid()));
    manager->RegisterMessageLoop(m_mainLoop, ML_MAIN);

    const int32_t workerIds[] = {ML_HELPER, ML_SDK, ML_LOG};
    const int32_t params[2] = {CSFMessageLoop::kDriverWorker, 0};
    for (size_t i = 0; i < m_workers.size(); ++i) {
        std::shared_ptr<CSFThreadEx_Qt> worker = CSFThreadEx_Qt::CreateThreadEx(params);
        if (worker->Start() != 0) {
            Stop();
            return 0;
        }
        m_workers[i] = worker;
        manager->RegisterMessageLoop(worker->GetMessageLoop(), workerIds[i]);
    }
    return 1;
}

void CSFMessageLoops::Stop() {
    if (!m_mainLoop) return;
    // Workers first: a task finishing on one of them may still post to ML_MAIN, which is there.
    for (std::shared_ptr<CSFThreadEx_Qt>& worker : m_workers) {
        if (worker) worker->Stop(kWorkerStopWaitMs);
    }
    CSFMessageLoopManager::Shutdown();
    for (std::shared_ptr<CSFThreadEx_Qt>& worker : m_workers) worker.reset();
    // The Qt driver goes here, on the GUI thread, while the application still exists.
    m_mainLoop.reset();
}

}  // namespace QuivraBase
