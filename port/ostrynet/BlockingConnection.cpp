/*
 * Runs the device connection on a nonblocking socket driven by poll. Connect tries each resolved
 * address, Send and ReadExactly loop over partial transfers, and Receive reads each packet's
 * header and then its body, feeding those with the wanted request id to a MessageAssembler. A
 * transport error closes the socket (m_fd -1), after which Send and Receive report the connection
 * lost until Connect succeeds again; a timeout leaves the socket open.
 */
#include "BlockingConnection.h"

#include "ostrynet.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace ostrynet {

namespace {

// Largest message the client takes; a bigger announced total is a broken peer.
constexpr size_t kMaxMessage = 16u << 20;

// The value is clamped at 0 so that poll with an expired deadline returns at once instead of
// waiting.
int RemainingMs(int64_t deadline) {
    const int64_t left = deadline - NowMs();
    return left <= 0 ? 0 : static_cast<int>(left);
}

}  // namespace

int64_t NowMs() {
    timespec ts{};
    // The monotonic clock keeps deadlines from moving when the wall clock is changed.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

BlockingConnection::~BlockingConnection() { Close(); }

void BlockingConnection::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

uint32_t BlockingConnection::Connect(const std::string& address, uint16_t port, int32_t timeoutMs) {
    Close();
    if (address.empty()) return ONET_ERROR_INVALID_PARAM;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || !found) return ONET_ERROR_CONNECT_FAILED;
    uint32_t result = ONET_ERROR_CONNECT_FAILED;
    // One deadline is shared by all addresses; a timeoutMs of 0 or less means 3000 ms.
    const int64_t deadline = NowMs() + (timeoutMs > 0 ? timeoutMs : 3000);
    for (addrinfo* ai = found; ai && result != 0; ai = ai->ai_next) {
        const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
        if (fd < 0) continue;
        int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            // If poll times out or fails, rc stays nonzero, so this socket is closed and the next
            // address is tried with whatever time is left.
            if (::poll(&p, 1, RemainingMs(deadline)) == 1) {
                int error = 0;
                socklen_t length = sizeof error;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                rc = error == 0 ? 0 : -1;
            }
        }
        if (rc == 0) {
            const int one = 1;
            // TCP_NODELAY sends small request packets at once. The socket stays nonblocking, which
            // Send and ReadExactly rely on.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            m_fd = fd;
            result = 0;
        } else {
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    return result;
}

uint32_t BlockingConnection::Send(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{m_fd, POLLOUT, 0};
            // Each stall waits up to 10 s regardless of any deadline. A stall that does not clear,
            // or any other error, closes the connection even after a partial send.
            if (::poll(&p, 1, 10000) <= 0) break;
        } else {
            break;
        }
    }
    if (sent == bytes.size() && m_fd >= 0) return 0;
    Close();
    return ONET_ERROR_CONNECTION_LOST;
}

uint32_t BlockingConnection::ReadExactly(uint8_t* into, size_t count, int64_t deadline) {
    size_t got = 0;
    while (got < count) {
        if (m_fd < 0) return ONET_ERROR_CONNECTION_LOST;
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, RemainingMs(deadline));
        // A timeout returns without closing the socket.
        if (ready == 0) return ONET_ERROR_TIMEOUT;
        if (ready < 0) {
            if (errno == EINTR) continue;
            Close();
            return ONET_ERROR_CONNECTION_LOST;
        }
        const ssize_t n = ::recv(m_fd, into + got, count - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        } else {
            // recv returning 0 means the peer closed the connection.
            Close();
            return ONET_ERROR_CONNECTION_LOST;
        }
    }
    return 0;
}

uint32_t BlockingConnection::Receive(uint32_t requestId, int32_t timeoutMs, Answer& answer) {
    // timeoutMs bounds the whole answer, across all of its packets.
    const int64_t deadline = NowMs() + timeoutMs;
    MessageAssembler assembler(kMaxMessage);
    std::vector<uint8_t> body;
    for (;;) {
        uint8_t head[kHeaderSize];
        if (const uint32_t e = ReadExactly(head, sizeof head, deadline)) return e;
        const std::optional<TnipHeader> header = ParseHeader(head);
        if (!header) continue;  // a 32-byte legacy packet: nothing of ours
        if (header->bodyLength > kMaxPacketBody || header->headerLength != kHeaderSize) {
            // The stream can no longer be cut into packets.
            Close();
            return ONET_ERROR_CONNECTION_LOST;
        }
        body.resize(header->bodyLength);
        // Bodies of other requests' packets are still read in full, so that the next header starts
        // at the right byte.
        if (const uint32_t e = ReadExactly(body.data(), body.size(), deadline)) return e;
        if (header->requestId != requestId) continue;
        bool complete = false;
        // A packet the assembler rejects is dropped, and reading goes on.
        if (!assembler.Feed(*header, body.data(), complete)) continue;
        if (complete) {
            answer.json = assembler.Json();
            answer.binary = assembler.Binary();
            return 0;
        }
    }
}

std::string BlockingConnection::LocalAddress() const {
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (m_fd < 0 || getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (local.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&local)->sin_addr, text, sizeof text);
    else if (local.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&local)->sin6_addr, text, sizeof text);
    // The result is empty when the socket is closed or the address is neither IPv4 nor IPv6.
    return text;
}

}  // namespace ostrynet
