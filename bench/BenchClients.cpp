/*
 * Loopback helpers for the benchmarks: a raw TCP connect, an SDK login with fixed credentials, a
 * blocking client that reads one framed answer, and the request bytes it sends.
 */
#include "BenchClients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "MinimalPeer.h"
#include "magicBox/ReqMagicBoxGetDeviceType.h"

int ConnectLoopback(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // A failed socket call falls through to the same path; only a created descriptor is closed.
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

QB_HANDLE LoginTo(uint16_t port) {
    QB_DeviceLoginParam param{};
    param.dwSize = sizeof(param);
    param.szAddress = "127.0.0.1";
    param.nPort = port;
    param.szUserName = "admin";
    param.szPassword = "admin123";
    param.bNoProbe = 1;
    QB_DeviceLoginResult result{};
    result.dwSize = sizeof(result);
    return QB_Login(&param, &result);
}

BlockingClient::BlockingClient(uint16_t port) : m_fd(ConnectLoopback(port)) {}

BlockingClient::~BlockingClient() {
    if (m_fd >= 0) close(m_fd);
}

bool BlockingClient::RoundTrip(const std::string& request) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; a short send
    // counts as failure.
    if (send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return false;
    auto readAll = [this](char* to, size_t n) {
        while (n > 0) {
            const ssize_t got = recv(m_fd, to, n, 0);
            // Zero means the peer closed, negative an error; either ends the round trip as false.
            if (got <= 0) return false;
            to += got;
            n -= static_cast<size_t>(got);
        }
        return true;
    };
    // The header is eight 32-bit words, 32 bytes; word 4 is read as the body length in host order
    // and sizes the reused answer buffer.
    uint32_t header[8];
    if (!readAll(reinterpret_cast<char*>(header), sizeof header)) return false;
    m_answer.resize(header[4]);
    return readAll(m_answer.data(), m_answer.size());
}

std::string DeviceTypeRequestBytes(uint32_t requestId) {
    CReqMagicBoxGetDeviceType request;
    request.SetEnvelope({0, requestId, 0});
    uint32_t length = 0;
    std::unique_ptr<char[]> body = request.Encode(length);
    return MakeTnipPacket(0, requestId, std::string(body.get(), length));
}
