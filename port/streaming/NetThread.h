// The network framework's thread pool: RTSP session messages and close notices run on it.
#pragma once

#include <cstdint>
#include <functional>

namespace Tornil::Wirelace {

class CNetThread {
public:
    // 0, or -1 when no thread could be started. A pool that exists is kept.
    static int32_t CreateThreadPool(int32_t threadCount, bool highPriority);
    // Runs the tasks still queued, then joins the threads.
    static void DestroyThreadPool();
    // Queues a task; a pool of two threads is started when none exists.
    static void Post(std::function<void()> task);
};

}  // namespace Tornil::Wirelace
