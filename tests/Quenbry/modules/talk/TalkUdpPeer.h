// A UDP socket on a loopback address for the talk tests: sends and receives RTP packets and
// checks the TNAV audio frames inside them.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class TalkUdpPeer {
public:
    // Port 0 lets the system pick a free port, and getsockname then reads the chosen number back
    // so Port() reports the real one. The constructor throws when the socket cannot be created or
    // bound.
    explicit TalkUdpPeer(const char* address = "127.0.0.1", uint16_t port = 0) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &local.sin_addr);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            throw std::runtime_error(std::string("cannot bind a UDP socket on ") + address);
        socklen_t length = sizeof local;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &length);
        m_port = ntohs(local.sin_port);
    }
    // Copying is deleted, so each descriptor is closed by exactly one object.
    ~TalkUdpPeer() { ::close(m_fd); }
    TalkUdpPeer(const TalkUdpPeer&) = delete;
    TalkUdpPeer& operator=(const TalkUdpPeer&) = delete;

    uint16_t Port() const { return m_port; }

    // A port nobody holds right now.
    static uint16_t FreePort() { return TalkUdpPeer().Port(); }

    void SendRtp(uint16_t port, const std::vector<uint8_t>& payload, uint8_t payloadType = 97) {
        // This is the fixed 12-byte RTP header. The first byte 0x80 is version 2 with no padding,
        // no extension and no CSRC entries. The sequence number is 1, the timestamp is 0 and the
        // SSRC is 9, so every packet sent carries the same header apart from the payload type.
        std::vector<uint8_t> packet = {0x80, payloadType, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9};
        packet.insert(packet.end(), payload.begin(), payload.end());
        // Whatever address the socket was bound to, the destination is always the loopback
        // address.
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        ::sendto(m_fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

    // The payload of the next RTP packet, or none within the wait.
    std::optional<std::vector<uint8_t>> ReceiveRtp(int waitMs = 5000) {
        // poll waits at most waitMs, so a silent peer gives none instead of blocking forever in
        // recv; a timeout and a poll error both return none.
        pollfd fd{m_fd, POLLIN, 0};
        if (::poll(&fd, 1, waitMs) <= 0) return std::nullopt;
        // A 65536-byte buffer holds any UDP datagram whole, so no packet is cut short.
        std::vector<uint8_t> buffer(65536);
        const ssize_t n = ::recv(m_fd, buffer.data(), buffer.size(), 0);
        // This also catches recv's -1. A datagram shorter than the fixed header has no payload to
        // return.
        if (n < 12) return std::nullopt;
        // Exactly 12 bytes are stripped, which assumes the header carries no CSRC list and no
        // extension, as the packets from SendRtp do not.
        return std::vector<uint8_t>(buffer.begin() + 12, buffer.begin() + n);
    }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

// Reads a little-endian 32-bit value. The top byte is widened to uint32_t before the shift by 24,
// because the int it would otherwise be promoted to could have that byte land in its sign bit.
inline uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Checks a TNAV audio frame: magic, header checksum, payload checksum, tail and its length;
// gives its sequence number and payload.
struct TnavAudio {
    uint32_t sequence = 0;
    std::vector<uint8_t> payload;
};
inline std::optional<TnavAudio> ParseTnavAudio(const std::vector<uint8_t>& frame) {
    // 44 bytes is the smallest frame that can pass: a 36-byte header and an 8-byte tail around an
    // empty payload.
    if (frame.size() < 44 || std::memcmp(frame.data(), "TNAV", 4) != 0 || frame[4] != 0xF0) return std::nullopt;
    uint8_t sum = 0;
    // Header checksum: bytes 0 to 22 summed modulo 256 must equal byte 23.
    for (int i = 0; i < 23; ++i) sum = static_cast<uint8_t>(sum + frame[i]);
    if (sum != frame[23] || frame[24] != 0x83 || frame[28] != 0x88) return std::nullopt;
    // The payload runs from offset 36 up to the start of the 8-byte tail.
    const size_t payloadLength = frame.size() - 44;
    const uint8_t* payload = frame.data() + 36;
    uint32_t check = 0;
    size_t i = 0;
    // Sums the payload as 32-bit little-endian words, wrapping on overflow. For a 6-byte payload,
    // bytes 0–3 are added as one word, and then bytes 4–5, zero-padded to four bytes, are added as
    // a second.
    for (; i + 4 <= payloadLength; i += 4) check += Le32(payload + i);
    if (i < payloadLength) {
        uint8_t rest[4] = {};
        std::memcpy(rest, payload + i, payloadLength - i);
        check += Le32(rest);
    }
    // The stored payload checksum sits at offset 29, just after the byte checked against 0x88.
    if (check != Le32(frame.data() + 29)) return std::nullopt;
    const uint8_t* tail = frame.data() + frame.size() - 8;
    // The tail repeats the magic in lower case, followed by the frame's total length, so a frame
    // that was cut short or has bytes added fails here.
    if (std::memcmp(tail, "tnav", 4) != 0 || Le32(tail + 4) != frame.size()) return std::nullopt;
    // The sequence number is read from offset 8. The payload is copied out, so the result does not
    // depend on the frame's lifetime.
    return TnavAudio{Le32(frame.data() + 8), std::vector<uint8_t>(payload, payload + payloadLength)};
}
