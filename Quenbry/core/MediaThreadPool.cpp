/*
 * Forwards creation and teardown of the media pool to the streaming framework's network-thread
 * pool.
 */
#include "core/MediaThreadPool.h"

#include "streaming/NetThread.h"

int32_t CreateMediaThreadPool(int32_t threadCount, bool highPriority) {
    return Tornil::Wirelace::CNetThread::CreateThreadPool(threadCount, highPriority);
}

void DestroyMediaThreadPool() { Tornil::Wirelace::CNetThread::DestroyThreadPool(); }
