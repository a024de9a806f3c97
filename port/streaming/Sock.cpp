/*
 * Builds socket addresses from numeric IPv4 or IPv6 text and opens bound UDP sockets. CSock owns
 * its descriptor until Close or Detach.
 */
#include "streaming/Sock.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstring>

namespace Tornil::Wirelace {

CSockAddrStorage::CSockAddrStorage(const char* address, uint16_t port) {
    if (address == nullptr) return;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&m_storage);
    // IPv4 is tried first; text that is neither kind of address leaves m_length 0, so Valid() is
    // false.
    if (inet_pton(AF_INET, address, &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        m_length = sizeof(sockaddr_in);
        return;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&m_storage);
    if (inet_pton(AF_INET6, address, &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        m_length = sizeof(sockaddr_in6);
    }
}

CSock::~CSock() { Close(); }

int32_t CSock::Detach() {
    const int32_t fd = m_fd;
    m_fd = -1;
    return fd;
}

void CSock::Close() {
    // Resetting to -1 makes a second Close, or the destructor after Close or Detach, do nothing.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

int32_t CSockDgram::Open(const CSockAddrStorage& local) {
    Close();
    if (!local.Valid()) return -1;
    const int fd = ::socket(local.Family(), SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // On a failed bind the new descriptor is closed and m_fd stays -1, as the Close above left it.
    if (::bind(fd, local.Get(), local.Length()) != 0) {
        ::close(fd);
        return -1;
    }
    m_fd = fd;
    return 0;
}

}  // namespace Tornil::Wirelace
