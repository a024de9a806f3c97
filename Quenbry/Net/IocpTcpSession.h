// One connection accepted by a listener: its socket, receive records, send queue and pacing.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "Net/IocpSendItem.h"
#include "ReadWriteLock.h"

class CIocpCompletionKey;
class CIocpIoContext;

class CIocpTcpSession {
public:
    CIocpTcpSession() = default;
    virtual ~CIocpTcpSession() = default;
    CIocpTcpSession(const CIocpTcpSession&) = delete;
    CIocpTcpSession& operator=(const CIocpTcpSession&) = delete;

    void AddRef() { refCount.fetch_add(1); }
    static void Release(CIocpTcpSession* session) {
        if (session && session->refCount.fetch_sub(1) - 1 <= 0) delete session;
    }

    std::atomic<int32_t> refCount{1};
    int32_t socket = -1;
    uint32_t localAddress = 0;
    uint16_t localPort = 0;
    uint32_t peerAddress = 0;  // network order
    uint16_t peerPort = 0;     // network order
    CReadWriteLock stateLock;
    uint32_t sessionId = 0;
    std::atomic<uint32_t> lastRecvTick{0};
    std::atomic<int32_t> connected{1};
    CIocpIoContext* recvContext = nullptr;
    CIocpCompletionKey* key = nullptr;
    int32_t sendIdle = 1;
    std::deque<CIocpSendItem> sendQueue;
    CReadWriteLock queueLock;
    uint32_t lastPollTick = 0;
    int32_t pollNow = 1;
    int32_t pollBusy = 0;
    CReadWriteLock pollLock;
    // Bytes the owner refused: kept in the receive buffer, with no receive posted, until taken.
    std::mutex refusedLock;
    const char* refusedData = nullptr;
    uint32_t refusedLength = 0;
    bool offering = false;  // a poller is offering the bytes again (under refusedLock)
    std::atomic<bool> hasRefused{false};
};
