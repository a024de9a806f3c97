// One per registered socket: what the completion port hands back with every completion, and
// the entry the polling threads walk.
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
};
