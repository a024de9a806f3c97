/*
 * Frames JSON into a 32-byte little-endian header and reads such packets back. Send and ReadPacket
 * share one layout: header size, "TNIP", session, request id, body length, index, JSON total and
 * binary total at offsets 0 to 28. ReadMessage joins packets until those totals are met.
 */
#include "support/TnipTestClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

// The limit applies to each poll, so a slow trickle of bytes can take longer than this in total.
constexpr int kReadTimeoutMs = 5000;

void PutLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t GetLe32(const std::string& in, size_t at) {
    uint32_t v = 0;
    // Starts at byte 3 and shifts down to byte 0; the unsigned char cast keeps bytes of 0x80 and
    // above from sign-extending.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return v;
}

}  // namespace

TnipTestClient::TnipTestClient(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

TnipTestClient::~TnipTestClient() {
    if (fd_ >= 0) ::close(fd_);
}

bool TnipTestClient::SendRaw(const std::string& data) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE; a partial send
    // counts as a failure.
    return ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
}

bool TnipTestClient::Send(const std::string& json, uint32_t session, uint32_t requestId) {
    std::string packet;
    PutLe32(packet, 32);
    packet += "TNIP";
    const auto size = static_cast<uint32_t>(json.size());
    // Index 0, a JSON total equal to the body length and a binary total of 0: the whole message
    // fits in one packet.
    for (uint32_t v : {session, requestId, size, 0u, size, 0u}) PutLe32(packet, v);
    return SendRaw(packet + json);
}

std::string TnipTestClient::Read(size_t n) {
    std::string data;
    while (data.size() < n) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, kReadTimeoutMs) <= 0) return data;
        char buf[65536];
        // The read is capped at what is still wanted, so bytes of the next packet stay in the
        // socket.
        const ssize_t got = ::recv(fd_, buf, std::min(sizeof buf, n - data.size()), 0);
        if (got <= 0) return data;
        data.append(buf, static_cast<size_t>(got));
    }
    return data;
}

TnipPacket TnipTestClient::ReadPacket() {
    TnipPacket p;
    const std::string head = Read(32);
    if (head.size() != 32 || head.compare(4, 4, "TNIP") != 0) return p;
    p.session = GetLe32(head, 8);
    p.requestId = GetLe32(head, 12);
    p.index = GetLe32(head, 20);
    p.jsonTotal = GetLe32(head, 24);
    p.binaryTotal = GetLe32(head, 28);
    p.body = Read(GetLe32(head, 16));
    return p;
}

std::string TnipTestClient::ReadMessage() {
    std::string body;
    for (;;) {
        TnipPacket p = ReadPacket();
        if (p.body.empty()) return std::string();
        body += p.body;
        // The totals come from the latest packet. For example, JSON 10 and binary 4 over bodies of
        // 8 and 6 bytes stops at 14 bytes and returns the first 10.
        if (body.size() >= static_cast<size_t>(p.jsonTotal) + p.binaryTotal) return body.substr(0, p.jsonTotal);
    }
}

}  // namespace testsupport
