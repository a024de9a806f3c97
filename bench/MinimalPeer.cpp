#include "MinimalPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

bool ReadAll(int s, void* data, size_t n) {
    auto* p = static_cast<char*>(data);
    while (n > 0) {
        const ssize_t got = read(s, p, n);
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

void WriteAnswer(int s, uint32_t session, uint32_t requestId, const std::string& body) {
    uint32_t header[8] = {32, 0, session, requestId, static_cast<uint32_t>(body.size()), 0,
                          static_cast<uint32_t>(body.size()), 0};
    std::memcpy(&header[1], "TNIP", 4);
    std::string packet(reinterpret_cast<const char*>(header), sizeof header);
    packet += body;
    (void)!write(s, packet.data(), packet.size());
}

// The text between "\"id\" : " and the next comma or brace: the request's JSON id.
std::string JsonId(const std::string& body) {
    const size_t at = body.find("\"id\" : ");
    if (at == std::string::npos) return "0";
    const size_t start = at + 7;
    return body.substr(start, body.find_first_of(",}", start) - start);
}

}  // namespace

MinimalPeer::MinimalPeer() {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_listener, 64);
    socklen_t length = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { Accept(); });
}

MinimalPeer::~MinimalPeer() {
    m_stop = true;
    m_acceptor.join();
    close(m_listener);
    for (std::thread& t : m_connections) t.join();
}

void MinimalPeer::Accept() {
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int s = accept(m_listener, nullptr, nullptr);
        if (s < 0) continue;
        const int one = 1;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        m_connections.emplace_back([s] { Serve(s); });
    }
}

void MinimalPeer::Serve(int s) {
    static std::atomic<uint32_t> sessions{1000};
    uint32_t session = 0;
    for (;;) {
        uint32_t header[8];
        if (!ReadAll(s, header, sizeof header)) break;
        std::string body(header[4], '\0');
        if (!ReadAll(s, body.data(), body.size())) break;
        const std::string id = JsonId(body);
        if (body.find("\"global.login\"") != std::string::npos) {
            if (header[3] == 1) {
                session = sessions++;
                WriteAnswer(s, session, 1,
                            "{\"error\":{\"code\":268632079},\"params\":{\"encryption\":\"Default\",\"random\":\"r\","
                            "\"realm\":\"peer\"},\"result\":false,\"session\":" + std::to_string(session) + "}");
            } else {
                WriteAnswer(s, session, 2, "{\"result\":true,\"session\":" + std::to_string(session) + "}");
            }
        } else if (body.find("\"global.logout\"") != std::string::npos) {
            break;
        } else {
            WriteAnswer(s, session, header[3],
                        "{\"id\":" + id + ",\"params\":{\"type\":\"PEER\"},\"result\":true,\"session\":" +
                            std::to_string(session) + "}");
        }
    }
    close(s);
}
