// One per registered socket: what the completion port hands back with every completion, and
// what the polling threads take from the engine's ready queue.
#pragma once

#include <atomic>
#include <cstdint>

#include "Net/IocpSocketHandler.h"
#include "ReadWriteLock.h"

class CIocpCompletionKey {
public:
    CIocpCompletionKey() = default;
    virtual ~CIocpCompletionKey() = default;
    CIocpCompletionKey(const CIocpCompletionKey&) = delete;
    CIocpCompletionKey& operator=(const CIocpCompletionKey&) = delete;

    void AddRef() { refCount.fetch_add(1); }
    // Deletes the key when the count reaches 0 or below.
    static void Release(CIocpCompletionKey* key) {
        if (key && key->refCount.fetch_sub(1) - 1 <= 0) delete key;
    }

    int32_t socket = -1;
    std::atomic<int32_t> refCount{1};
    uint32_t id = 0;
    uint32_t context = 0;
    CIocpSocketHandler* handler = nullptr;  // null once the socket is detached
    CReadWriteLock handlerLock;

    // The polling threads' side, kept by the engine: whether the key waits in the ready queue
    // or is being polled (an IocpPollState), whether it is registered, and which thread polls it.
    std::atomic<int32_t> pollState{0};
    std::atomic<bool> listed{false};
    std::atomic<uint32_t> pollingThread{0};
    // Set by the handler while it holds bytes its owner refused: it is polled again every pass
    // of the engine until they are taken, without new data arriving.
    std::atomic<bool> pollAgain{false};
};
