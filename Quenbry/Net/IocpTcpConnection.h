// An outgoing TCP connection on the socket engine: connects with a time-out, keeps one receive
// posted, hands what it receives to its owner, sends through a queue with one send in flight,
// and looks after its own liveness (keep-alive, idle time-out, reconnection).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "ByteBuffer.h"
#include "Net/IocpSendItem.h"
#include "Net/IocpSocket.h"
#include "Net/IocpSocketHandler.h"
#include "ReadWriteLock.h"

class CIocpCompletionKey;
class CIocpIoContext;

class CIocpTcpConnection : public CIocpSocket, public CIocpSocketHandler {
public:
    CIocpTcpConnection(uint32_t id, uint32_t unused, CIocpTcpSink* owner);
    ~CIocpTcpConnection() override;

    virtual int32_t Close();
    // Binds to the local address and port first; waits 1,500 ms.
    virtual int32_t Connect(const char* localAddress, uint16_t localPort, const char* address, uint16_t port,
                            int32_t unused);
    // 1 connected, -1 failed (the socket is closed again).
    virtual int32_t Connect(const char* address, uint16_t port, int32_t milliseconds);
    // 1 sent or queued; -1 out of memory or not posted; -2 not connected; -3 send queue full.
    virtual int32_t Send(uint32_t userValue, CByteBufferRef buffer);
    virtual int32_t SetKeepAlive(const void* data, int32_t length, int32_t intervalSeconds, int32_t idleTimeoutSeconds);
    // 1; 0 when a reconnect could not create its socket.
    virtual int32_t Heartbeat();
    virtual int32_t GetRecvBufferSize() { return 65536; }

    int32_t OnRecv(uint32_t id, uint32_t context, char* data, uint32_t length, int32_t ok) override;
    int32_t OnPoll(uint32_t id, uint32_t context, char* buffer, uint32_t size) override;
    int32_t OnClose(uint32_t id, uint32_t context) override;
    int32_t OnSent(uint32_t id, uint32_t context, uint32_t userValue, int32_t ok) override;

    void Disconnect();
    int32_t ResetSocket();
    int32_t CreateIoContext();
    int32_t ReleaseIoContext();
    int32_t CheckConnected();
    int32_t SetNoDelay(int32_t flag);

    bool IsConnected() const { return m_connected.load() != 0; }
    size_t QueuedSends();
    // How many milliseconds from `now` (the engine's tick) Heartbeat has nothing to do: no
    // keep-alive due and no idle connection to give up. False while it has work on every call
    // (not connected: the reconnection steps). Read without locks, as Heartbeat reads.
    bool HeartbeatIdleFor(uint32_t now, uint32_t* milliseconds) const;

private:
    // A send written wholly at once, and what its report names.
    struct FinishedSend {
        bool now = false;
        uint32_t id = 0;
        uint32_t context = 0;
    };
    int32_t SendLocked(uint32_t userValue, CByteBufferRef buffer, FinishedSend* finished);
    CIocpIoContext* MakeSendContext(uint32_t userValue, const CByteBufferRef& buffer);
    // With the queue lock held: posts a send; true when it is in flight, or, with `finishedNow`,
    // when it was written wholly at once (then nothing is in flight and no completion comes).
    bool PostSendLocked(int32_t socket, uint32_t userValue, const CByteBufferRef& buffer,
                        bool* finishedNow = nullptr);
    // Posts the next receive on the long-lived context; false (references dropped) on failure.
    bool RepostRecv();
    // Offers received bytes to the owner; false when it refused them (they are kept).
    bool OfferData(uint32_t id, uint32_t context, const char* data, uint32_t length);
    // Offers refused bytes again; 0 when they were taken now, 1 otherwise.
    int32_t RetryRefusedData(uint32_t id, uint32_t context);
    void DropRefusedData();
    // A fresh socket for a reconnect, its connect started; false when it could not be made.
    bool OpenReconnectSocket(uint32_t now);

    CIocpIoContext* m_recvContext = nullptr;
    CIocpCompletionKey* m_key = nullptr;
    int32_t m_sendIdle = 1;
    std::deque<CIocpSendItem> m_sendQueue;
    CReadWriteLock m_queueLock;
    int32_t m_keepAliveLength = 0;
    CByteBufferRef m_keepAlive;
    int32_t m_keepAliveInterval = 10;
    std::atomic<uint32_t> m_lastRecvTick{0};
    uint32_t m_lastKeepAliveTick = 0;
    int32_t m_newSocket = 1;
    uint32_t m_connectStartTick = 0;
    std::atomic<int32_t> m_connected{0};
    CReadWriteLock m_stateLock;
    uint32_t m_lastPollTick = 0;
    int32_t m_pollNow = 1;
    int32_t m_pollBusy = 0;
    CReadWriteLock m_pollLock;

    // Bytes the owner refused. They are kept (copied out of the worker's buffer), and no
    // receive is posted, until the owner takes them: back-pressure instead of a blocked worker or a cut stream.
    std::mutex m_refusedLock;
    std::unique_ptr<char[]> m_refusedCopy;
    const char* m_refusedData = nullptr;
    uint32_t m_refusedLength = 0;
    uint32_t m_refusedOffers = 0;
    bool m_offering = false;  // a poller is offering the bytes again (under m_refusedLock)
    std::atomic<bool> m_hasRefused{false};
};
