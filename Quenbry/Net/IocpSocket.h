// The base of every engine socket: addresses and socket options, creation and binding,
// registration with the engine and the posting of receives and sends.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <cstdint>

class CIocpCompletionKey;
class CIocpIoContext;
class CIocpTcpSink;

enum IocpSocketType : int32_t { kSocketTcp = 1, kSocketUdp = 2 };
enum IocpBufferSelector : int32_t { kSendBuffer = 1, kRecvBuffer = 2 };

class CIocpSocket {
public:
    CIocpSocket() = default;
    virtual ~CIocpSocket() = default;
    CIocpSocket(const CIocpSocket&) = delete;
    CIocpSocket& operator=(const CIocpSocket&) = delete;

    // 1, or -1.
    int32_t CreateSocket(int32_t type);
    // 0 (also when nothing could be resolved), or -1 for an address too long to keep.
    int32_t ResolveAddress();
    void SetAddress(const char* address, uint16_t port);

    // 1, or -1 (attach only).
    static int32_t AttachToEngine(int32_t socket, CIocpCompletionKey* key);
    static int32_t DetachFromEngine(int32_t socket, CIocpCompletionKey* key);
    // 1 when started or pending, -1 otherwise. The caller holds one reference on the key and
    // one on the context for the post and drops them when it fails.
    static int32_t PostRecv(int32_t socket, CIocpIoContext* context);
    // With `finishedNow`, a TCP send written wholly at once sets it and queues no completion:
    // the caller then finishes the send and drops the references itself.
    static int32_t PostSend(int32_t socket, CIocpIoContext* context, bool* finishedNow = nullptr);

    int32_t SetBufferSize(int32_t which, int32_t size);
    int32_t GetBufferSize(int32_t which) const;
    int32_t SetConnectTimeout(int32_t seconds, int32_t microseconds);
    int32_t SetSendQueueLimit(int32_t count);
    int32_t SetAutoReconnect(int32_t flag);
    int32_t SetIdleCheck(int32_t flag);
    int32_t GetBindAddress(char* text, uint32_t size, uint16_t* port) const;
    // The socket's dotted local address in a per-thread buffer, or null.
    const char* GetLocalIp() const;

protected:
    // Starts a non-blocking connect to the resolved address: 0 when it completed or is under way.
    int32_t StartConnect();
    // Waits until the socket is writable (at most the given time) and checks it is connected.
    bool WaitConnected(int32_t seconds, int32_t microseconds) const;
    void CloseOwnSocket();

    uint32_t m_peerAddress = 0;  // network order
    uint16_t m_peerPort = 0;     // network order
    uint32_t m_bindAddress = 0;  // network order; 0 = any
    uint16_t m_bindPort = 0;     // network order; 0 = none
    char m_addressText[128] = {};
    char m_portText[16] = {};
    int32_t m_family = AF_INET;
    socklen_t m_resolvedLength = 0;
    sockaddr_storage m_resolved{};
    int32_t m_socket = -1;
    uint32_t m_id = 0;
    CIocpTcpSink* m_owner = nullptr;
    int32_t m_recvBufferSize = 65536;
    int32_t m_sendBufferSize = 65536;
    std::atomic<int32_t> m_notify{1};  // owed one disconnect event while set
    int32_t m_autoReconnect = 0;
    int32_t m_idleCheck = 1;
    int32_t m_connectWaitSeconds = 0;
    int32_t m_connectWaitMicroseconds = 0;
    int32_t m_sendQueueLimit = 10000;
    int32_t m_idleTimeout = 60;
};
