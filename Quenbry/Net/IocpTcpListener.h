// A TCP listener on the socket engine: an accept thread takes incoming connections, asks the
// owner whether to keep each one, and runs every accepted session on the engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <thread>

#include "ByteBuffer.h"
#include "Net/IocpSocket.h"
#include "Net/IocpSocketHandler.h"
#include "ReadWriteLock.h"

class CIocpTcpSession;

class CIocpTcpListener : public CIocpSocket, public CIocpSocketHandler {
public:
    CIocpTcpListener(uint32_t id, CIocpTcpSink* owner);
    ~CIocpTcpListener() override;

    // 1 listening, -1 failed (nothing left behind).
    virtual int32_t Listen(const char* address, uint16_t port);
    virtual int32_t Stop();
    // 1 sent or queued, -1 otherwise.
    virtual int32_t Send(uint32_t sessionId, uint32_t userValue, CByteBufferRef buffer);
    virtual int32_t CheckIdleSessions();
    virtual int32_t AcceptLoop();
    virtual int32_t OnAccept(uint32_t listenerId, int32_t socket, uint32_t sessionId, const char* address, uint16_t port);

    int32_t RemoveSession(uint32_t sessionId);
    int32_t CreateSessionIoContext(CIocpTcpSession* session);
    int32_t CloseSession(CIocpTcpSession* session);
    void SetIdleTimeout(int32_t seconds) { m_idleTimeout = seconds; }
    size_t SessionCount();

    int32_t OnRecv(uint32_t id, uint32_t context, char* data, uint32_t length, int32_t ok) override;
    int32_t OnPoll(uint32_t id, uint32_t context, char* buffer, uint32_t size) override;
    int32_t OnClose(uint32_t id, uint32_t context) override;
    int32_t OnSent(uint32_t id, uint32_t context, uint32_t userValue, int32_t ok) override;

private:
    // The session under the id with one reference added, or null.
    CIocpTcpSession* FindSession(uint32_t sessionId);
    bool PostSessionRecv(CIocpTcpSession* session);
    bool PostSessionSend(CIocpTcpSession* session, int32_t socket, uint32_t userValue, const CByteBufferRef& buffer);
    void CloseStopEvent();
    // Offers bytes the owner refused again; 0 when they were taken now, 1 otherwise.
    int32_t RetryRefusedData(CIocpTcpSession* session, uint32_t listenerId, uint32_t sessionId);

    std::map<uint32_t, CIocpTcpSession*> m_sessions;  // in id order; holds one reference each
    CReadWriteLock m_mapLock;
    std::thread m_acceptThread;
    int32_t m_stopEvent = -1;  // an eventfd the accept thread waits on beside the socket
    // Close notifications still running on completion workers; Stop waits for them to end,
    // since a session already gone from the list is not waited for through its lock.
    std::atomic<int32_t> m_closingCalls{0};
};
