/*
 * Sets up, connects and drives one socket on top of the process-wide engine. SetAddress stores the
 * peer as text and, when numeric, as an IPv4 address. CreateSocket resolves that text and makes a
 * non-blocking socket, applying the bind address, bind port and buffer sizes set beforehand, so
 * those setters must run first. AttachToEngine ties the socket to the completion port and then
 * registers its key. PostRecv and PostSend hand each context's data and length to the port.
 * StartConnect begins a connect that WaitConnected later confirms, and DetachFromEngine or
 * CloseOwnSocket ends the socket.
 */
#include "Net/IocpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Net/IocpCompletionKey.h"
#include "Net/IocpEngine.h"
#include "Net/IocpIoContext.h"
#include "SdkLog.h"

namespace {

constexpr uint32_t kLogBadArgument = 0x90000001;
constexpr uint32_t kLogBadMode = 0x9000200A;
constexpr uint32_t kLogAssociate = 0x9000200E;
constexpr uint32_t kLogRecvPost = 0x9000200F;
constexpr uint32_t kLogSendPost = 0x90002010;
constexpr uint32_t kLogBind = 0x90002011;
constexpr uint32_t kLogNonBlocking = 0x90002012;
constexpr uint32_t kLogBufferSelector = 0x90002013;
constexpr uint32_t kLogBufferSize = 0x90002014;
constexpr uint32_t kLogAddressLength = 0x90002018;
constexpr int32_t kUdpBindAttempts = 10000;

}  // namespace

void CIocpSocket::SetAddress(const char* address, uint16_t port) {
    std::memset(m_addressText, 0, sizeof m_addressText);
    std::memset(m_portText, 0, sizeof m_portText);
    if (address) {
        std::snprintf(m_addressText, sizeof m_addressText, "%s", address);
        in_addr numeric{};
        m_peerAddress = inet_pton(AF_INET, address, &numeric) == 1 ? numeric.s_addr : 0;
        m_peerPort = htons(port);
    }
    std::snprintf(m_portText, sizeof m_portText, "%d", static_cast<int>(port));
}

// Returns 0 both when there is nothing to resolve and when lookup fails, so CreateSocket carries
// on; the stored resolution is then left as it was. Only a result too long for m_resolved gives
// -1. Just the first entry of the getaddrinfo list is used.
int32_t CIocpSocket::ResolveAddress() {
    if (m_addressText[0] == '\0') return 0;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* results = nullptr;
    if (getaddrinfo(m_addressText, m_portText, &hints, &results) != 0 || !results) {
        if (results) freeaddrinfo(results);
        return 0;
    }
    int32_t result = 0;
    if (results->ai_addrlen > 64 || results->ai_addrlen > sizeof m_resolved) {
        SDK_LOG(kLogError, kLogAddressLength, "Resolved address of %u bytes is too long",
                static_cast<unsigned>(results->ai_addrlen));
        result = -1;
    } else {
        m_family = results->ai_family;
        m_resolvedLength = results->ai_addrlen;
        std::memcpy(&m_resolved, results->ai_addr, results->ai_addrlen);
    }
    freeaddrinfo(results);
    return result;
}

// m_socket is assigned only at the end, so every failure leaves it at -1 and the descriptor
// closed. A TCP socket uses the resolved family; UDP is always IPv4.
int32_t CIocpSocket::CreateSocket(int32_t type) {
    if (m_socket != -1) {
        SDK_LOG(kLogError, kLogBadArgument, "Socket %d already exists", m_socket);
        return -1;
    }
    if (ResolveAddress() == -1) return -1;
    int fd = -1;
    if (type == kSocketTcp) {
        fd = socket(m_family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    } else if (type == kSocketUdp) {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    } else {
        // fd stays -1 here, so the check below also logs and returns -1.
        SDK_LOG(kLogError, kLogBadMode, "Unknown socket type %d", type);
    }
    if (fd < 0) {
        SDK_LOG(kLogError, kLogBadArgument, "Socket could not be made: type %d, error %d", type, errno);
        return -1;
    }
    const int on = 1;
    // Set before bind so a local port still held by an earlier socket can be bound again.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);

    auto bindTo = [&](uint16_t portNetworkOrder) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = m_bindAddress;
        local.sin_port = portNetworkOrder;
        return bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    };
    // m_bindPort is kept in network byte order. With no fixed port, TCP is left unbound, while UDP
    // takes ports from NextUdpPort until a bind succeeds or the attempts run out; the port found
    // is stored back in m_bindPort.
    if (m_bindPort != 0) {
        if (!bindTo(m_bindPort)) {
            SDK_LOG(kLogError, kLogBind, "Bind failed: %d", errno);
            close(fd);
            return -1;
        }
    } else if (type == kSocketUdp) {
        bool bound = false;
        for (int32_t attempt = 0; attempt < kUdpBindAttempts && !bound; ++attempt) {
            m_bindPort = htons(static_cast<uint16_t>(NextUdpPort()));
            bound = bindTo(m_bindPort);
        }
        if (!bound) {
            close(fd);
            SDK_LOG(kLogError, kLogBind, "Bind failed on every UDP port: %d", errno);
            return -1;
        }
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        const int error = errno;
        close(fd);
        SDK_LOG(kLogError, kLogNonBlocking, "Non-blocking mode could not be set: %d", error);
        return -1;
    }
    // Closing resets the connection at once.
    linger abortive{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    // A size of 0, the lowest SetBufferSize allows, leaves the system default.
    if (m_recvBufferSize > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &m_recvBufferSize, sizeof m_recvBufferSize);
    if (m_sendBufferSize > 0) setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &m_sendBufferSize, sizeof m_sendBufferSize);
    m_socket = fd;
    return 1;
}

// The key pointer becomes the completion key for this socket. It is added to the engine only after
// association succeeds, so pollers never visit a key whose socket is not on the port.
int32_t CIocpSocket::AttachToEngine(int32_t socket, CIocpCompletionKey* key) {
    if (!CIocpEngine::IsRunning() || socket == -1 || !key) {
        SDK_LOG(kLogError, kLogBadArgument, "Attach without engine, socket or key: %d, %d, %p",
                CIocpEngine::IsRunning() ? 1 : 0, socket, static_cast<void*>(key));
        return -1;
    }
    const int error = CIocpEngine::Port().Associate(socket, reinterpret_cast<uintptr_t>(key));
    if (error != 0) {
        SDK_LOG(kLogError, kLogAssociate, "Socket %d could not be associated with the port: %d", socket, error);
        return -1;
    }
    CIocpEngine::AddKey(key);
    return 1;
}

// The key is removed before the socket is closed, so no polling pass reaches it while its
// outstanding operations complete as failed. This always returns 1.
int32_t CIocpSocket::DetachFromEngine(int32_t socket, CIocpCompletionKey* key) {
    if (key) CIocpEngine::RemoveKey(key);
    if (socket != -1) CIocpEngine::CloseSocket(socket);
    return 1;
}

int32_t CIocpSocket::PostRecv(int32_t socket, CIocpIoContext* context) {
    if (!CIocpEngine::IsRunning() || socket == -1 || !context) {
        SDK_LOG(kLogError, kLogBadArgument, "Receive without engine, socket or context: %d, %p", socket,
                static_cast<void*>(context));
        return -1;
    }
    // The record is zeroed and pointed back at its context before each post, so a reused context
    // never carries an old operation's state.
    context->ResetOverlapped();
    int error;
    const int32_t mode = context->mode.load();
    if (mode == kModeTcp) {
        error = CIocpEngine::Port().PostRecv(socket, &context->overlapped, context->data, context->length);
    } else if (mode == kModeUdp) {
        // Reset each time because a receive-from overwrites it with the length of the sender's
        // address.
        context->peerLength = sizeof context->peer;
        error = CIocpEngine::Port().PostRecvFrom(socket, &context->overlapped, context->data, context->length,
                                                 reinterpret_cast<sockaddr*>(&context->peer), &context->peerLength);
    } else {
        SDK_LOG(kLogError, kLogBadMode, "Unknown socket mode %d", mode);
        return -1;
    }
    if (error != 0) {
        SDK_LOG(kLogError, kLogRecvPost, "Receive could not be posted: %d, error %d", -1, error);
        return -1;
    }
    return 1;
}

// *finishedNow is cleared first, so it reads false on every failure path; for TCP the port may set
// it when the send finishes during the post. UDP always sends to the context's peer address.
int32_t CIocpSocket::PostSend(int32_t socket, CIocpIoContext* context, bool* finishedNow) {
    if (finishedNow) *finishedNow = false;
    if (!CIocpEngine::IsRunning() || socket == -1 || !context) {
        SDK_LOG(kLogError, kLogBadArgument, "Send without engine, socket or context: %d, %p", socket,
                static_cast<void*>(context));
        return -1;
    }
    context->ResetOverlapped();
    int error;
    const int32_t mode = context->mode.load();
    if (mode == kModeTcp) {
        error = CIocpEngine::Port().PostSend(socket, &context->overlapped, context->data, context->length, finishedNow);
    } else if (mode == kModeUdp) {
        error = CIocpEngine::Port().PostSendTo(socket, &context->overlapped, context->data, context->length,
                                               reinterpret_cast<const sockaddr*>(&context->peer), sizeof(sockaddr_in));
    } else {
        SDK_LOG(kLogError, kLogBadMode, "Unknown socket mode %d", mode);
        return -1;
    }
    if (error != 0) {
        SDK_LOG(kLogError, kLogSendPost, "Send could not be posted: %d, error %d", -1, error);
        return -1;
    }
    return 1;
}

int32_t CIocpSocket::SetBufferSize(int32_t which, int32_t size) {
    if (which != kSendBuffer && which != kRecvBuffer) {
        SDK_LOG(kLogError, kLogBufferSelector, "Unknown buffer selector %d", which);
        return -1;
    }
    // Sizes 0 to 65535 are accepted. They take effect only at the next CreateSocket, and an
    // out-of-range size gives -2 rather than -1.
    if (size < 0 || size > 65535) {
        SDK_LOG(kLogError, kLogBufferSize, "Buffer size out of range");
        return -2;
    }
    (which == kSendBuffer ? m_sendBufferSize : m_recvBufferSize) = size;
    return 1;
}

int32_t CIocpSocket::GetBufferSize(int32_t which) const {
    if (which == kSendBuffer) return m_sendBufferSize;
    if (which == kRecvBuffer) return m_recvBufferSize;
    return -1;
}

int32_t CIocpSocket::SetConnectTimeout(int32_t seconds, int32_t microseconds) {
    if (seconds < 0 || microseconds < 0) {
        SDK_LOG(kLogError, kLogBadArgument, "Connect-check wait out of range: %d s, %d us", seconds, microseconds);
        return -1;
    }
    m_connectWaitSeconds = seconds;
    m_connectWaitMicroseconds = microseconds;
    return 1;
}

int32_t CIocpSocket::SetSendQueueLimit(int32_t count) {
    // Accepts 1 to 65534.
    if (count <= 0 || count >= 65535) {
        SDK_LOG(kLogError, kLogBadArgument, "Send queue limit out of range: %d", count);
        return -1;
    }
    m_sendQueueLimit = count;
    return 1;
}

int32_t CIocpSocket::SetAutoReconnect(int32_t flag) {
    m_autoReconnect = flag != 0;
    return 1;
}

int32_t CIocpSocket::SetIdleCheck(int32_t flag) {
    m_idleCheck = flag != 0;
    return 1;
}

// text is filled only when the caller passes it empty; otherwise it is left unchanged. The port
// comes back in host order.
int32_t CIocpSocket::GetBindAddress(char* text, uint32_t size, uint16_t* port) const {
    if (!text) return -1;
    if (text[0] == '\0' && size > 0) {
        in_addr address{};
        address.s_addr = m_bindAddress;
        char dotted[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address, dotted, sizeof dotted);
        std::snprintf(text, size, "%s", dotted);
    }
    if (port) *port = ntohs(m_bindPort);
    return 1;
}

const char* CIocpSocket::GetLocalIp() const {
    // The result points into a per-thread buffer, which stays valid until the next call on the
    // same thread.
    thread_local char text[INET_ADDRSTRLEN];
    if (m_socket == -1) return nullptr;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET)
        return nullptr;
    return inet_ntop(AF_INET, &local.sin_addr, text, sizeof text);
}

// Returns 0 both for an immediate connect and for one still under way; WaitConnected decides
// whether it succeeded.
int32_t CIocpSocket::StartConnect() {
    if (m_socket == -1) return -1;
    sockaddr_storage target = m_resolved;
    socklen_t length = m_resolvedLength;
    if (length == 0) {
        // Nothing resolved: the numeric peer address is all there is.
        auto* ipv4 = reinterpret_cast<sockaddr_in*>(&target);
        ipv4->sin_family = AF_INET;
        ipv4->sin_addr.s_addr = m_peerAddress;
        ipv4->sin_port = m_peerPort;
        length = sizeof(sockaddr_in);
    }
    if (connect(m_socket, reinterpret_cast<sockaddr*>(&target), length) == 0) return 0;
    return errno == EINPROGRESS || errno == EALREADY || errno == EISCONN ? 0 : -1;
}

bool CIocpSocket::WaitConnected(int32_t seconds, int32_t microseconds) const {
    if (m_socket == -1) return false;
    pollfd entry{m_socket, POLLOUT, 0};
    // Microseconds are rounded up to whole milliseconds: 2 s and 1500 us give 2000 + (1500 + 999)
    // / 1000 = 2002 ms, and 0 s with 1 us still waits 1 ms.
    const int64_t ms = int64_t{seconds} * 1000 + (microseconds + 999) / 1000;
    int ready;
    do {
        ready = poll(&entry, 1, static_cast<int>(ms));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0 || !(entry.revents & POLLOUT)) return false;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
    // A socket whose connect failed earlier also polls writable, with no error left to read.
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    return getpeername(m_socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0;
}

// Resetting m_socket to -1 lets CreateSocket make a new socket on this object.
void CIocpSocket::CloseOwnSocket() {
    CIocpEngine::CloseSocket(m_socket);
    m_socket = -1;
}
