// The tool's four message loops as one unit: ML_MAIN on the GUI thread and ML_HELPER, ML_SDK and
// ML_LOG on worker threads, started together and stopped in order before the application object
// goes, so that no worker or Qt driver outlives what it uses.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "SFMessageLoop.h"
#include "SFThreadEx.h"

namespace QuivraBase {

class CSFMessageLoops {
public:
    // How long Stop waits for each worker to finish the task it is running.
    static constexpr int32_t kWorkerStopWaitMs = 10000;

    CSFMessageLoops() = default;
    ~CSFMessageLoops();
    CSFMessageLoops(const CSFMessageLoops&) = delete;
    CSFMessageLoops& operator=(const CSFMessageLoops&) = delete;

    // On the GUI thread, with the QApplication in place: creates and registers ML_MAIN with the
    // Qt driver, then starts and registers the three workers. 1 on success; 0 when a worker could
    // not be started, and then everything started is stopped again.
    int32_t Start();
    // On the GUI thread, before the QApplication is destroyed: stops and joins the workers (each
    // finishes the task it is running; queued tasks are dropped), unregisters every loop and
    // releases them. Does nothing when nothing runs.
    void Stop();

private:
    std::shared_ptr<CSFMessageLoop> m_mainLoop;
    std::array<std::shared_ptr<CSFThreadEx_Qt>, 3> m_workers;
};

}  // namespace QuivraBase
