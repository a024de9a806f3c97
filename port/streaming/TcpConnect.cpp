/*
 * Opens a non-blocking TCP connection, trying each resolved address in turn under one shared
 * deadline. ConnectTcp makes a socket for each address and calls ConnectOne. ConnectOne polls the
 * pending connect for writability, together with an optional wake descriptor. The first address
 * that connects and has a readable numeric name is returned; every other socket is closed.
 */
#include "streaming/TcpConnect.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace Tornil::Flumetsvr {
namespace {

using Clock = std::chrono::steady_clock;

// 1 connected, 0 not (try the next address), -1 give up.
int ConnectOne(int fd, const addrinfo& address, Clock::time_point deadline, int wakeFd) {
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return 1;
    // Any error other than a pending connect, such as a refusal, moves on to the next address.
    if (errno != EINPROGRESS) return 0;
    for (;;) {
        // Recomputed on each round, so a poll cut short by a signal resumes with only the time
        // still left.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return -1;
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        const int n = ::poll(fds, wakeFd >= 0 ? 2 : 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (wakeFd >= 0 && (fds[1].revents & POLLIN))) return -1;
        if (n == 0) return -1;
        int error = 0;
        socklen_t length = sizeof error;
        // Writability alone does not tell whether the connect worked; SO_ERROR holds the outcome.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return 0;
        return 1;
    }
}

}  // namespace

TcpConnection ConnectTcp(const char* host, uint16_t port, uint32_t timeoutMs, int wakeFd) {
    TcpConnection connection;
    if (host == nullptr || *host == '\0') return connection;
    // One deadline covers all addresses: with 3000 ms, a first address that fails after 2000 ms
    // leaves the next about 1000 ms.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr) return connection;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int result = ConnectOne(fd, *a, deadline, wakeFd);
        if (result == 1) {
            char text[NI_MAXHOST] = {};
            // A connected address whose numeric name cannot be read is closed, and the next one is
            // tried.
            if (::getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0) {
                connection.fd = fd;
                connection.address = text;
                break;
            }
        }
        ::close(fd);
        // A timeout, a wake-up or a poll failure stops the whole attempt.
        if (result < 0) break;
    }
    ::freeaddrinfo(found);
    return connection;
}

}  // namespace Tornil::Flumetsvr
