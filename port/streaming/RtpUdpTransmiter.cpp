/*
 * Carries RTP over UDP in both directions. Send cuts each frame into payload chunks behind 12-byte
 * RTP headers, holding m_sendLock against SetPeer. Receive runs on the thread StartRecv starts and
 * polls the socket together with an eventfd that wakes it for shutdown. It filters datagrams by
 * source host and RTP version, then feeds the H.264 depacketizer or hands each packet's payload to
 * the callback. SetSdp fills the send or receive Media from a description; SetSocket must come
 * before StartRecv, and SetSourceFilter works only before it. The destructor sets m_quit, signals
 * the eventfd, joins the thread and closes both descriptors.
 */
#include "streaming/RtpUdpTransmiter.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

namespace Tornil::Flumetsvr {
namespace {

// Payload bytes per packet; with the 12-byte header each datagram carries at most 1412 bytes.
constexpr size_t kMaxPayload = 1400;

// "m=<kind> <port> RTP/AVP <pt>" and "a=rtpmap:<pt> <name>/<rate>".
bool ReadMedia(const char* sdp, bool& video, int32_t& payloadType, bool& h264, uint32_t& rate) {
    const char* m = std::strstr(sdp, "m=");
    if (m == nullptr) return false;
    // Only the first "m=" line is read; video is true only when its kind begins with "video".
    video = std::strncmp(m + 2, "video", 5) == 0;
    const char* avp = std::strstr(m, "RTP/AVP ");
    if (avp == nullptr) return false;
    // atoi reads the first number after "RTP/AVP ", so a list such as "96 97" yields 96.
    payloadType = std::atoi(avp + 8);
    const std::string map = "a=rtpmap:" + std::to_string(payloadType) + " ";
    // The rtpmap is looked up in the whole description by that payload type; without one, h264 and
    // rate keep the values they had.
    if (const char* a = std::strstr(sdp, map.c_str())) {
        const char* name = a + map.size();
        h264 = std::strncmp(name, "H264/", 5) == 0;
        // The rate is the number after the first slash, e.g. "H264/90000" gives 90000.
        if (const char* slash = std::strchr(name, '/')) rate = static_cast<uint32_t>(std::atoi(slash + 1));
    }
    // Payload types outside 0..127 do not fit RTP's 7-bit field, so a negative or larger number
    // fails here even though the outputs were already written.
    return payloadType >= 0 && payloadType < 128;
}

}  // namespace

IRTPUdpTransmiter::IRTPUdpTransmiter() {
    std::random_device random;
    // Sequence number and SSRC start random for each transmitter; the sequence keeps the low 16
    // bits of one draw.
    m_sequence = static_cast<uint16_t>(random());
    m_ssrc = random();
}

IRTPUdpTransmiter::~IRTPUdpTransmiter() {
    m_quit = true;
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        // Writing 1 makes the eventfd readable, which ends Receive's poll that has no timeout.
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
    // Joined before closing, so the receive thread never polls or reads a closed descriptor.
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

// Returns null instead of throwing when allocation fails; the constructor is private, so this is
// the way to get one.
IRTPUdpTransmiter* IRTPUdpTransmiter::Create() { return new (std::nothrow) IRTPUdpTransmiter(); }

// Pairs with Create; the destructor is private, so callers free the transmitter only through here.
void IRTPUdpTransmiter::Release() { delete this; }

int32_t IRTPUdpTransmiter::SetSdp(int32_t direction, const char* description) {
    if (description == nullptr) return -1;
    // Any direction other than 1 describes the receive side.
    Media& media = direction == 1 ? m_send : m_receive;
    if (!ReadMedia(description, media.video, media.payloadType, media.h264, media.clockRate)) return -1;
    // Only the receive side's payload type is passed to the depacketizer.
    if (direction != 1) m_depacketizer.SetPayloadType(media.payloadType);
    return 0;
}

int32_t IRTPUdpTransmiter::SetSocket(int32_t fd) {
    // A second socket is refused while one is held; the held one is closed by the destructor.
    if (fd < 0 || m_fd >= 0) return -1;
    m_fd = fd;
    return 0;
}

int32_t IRTPUdpTransmiter::SetPeer(const char* address, int32_t port, int32_t) {
    if (port < 0 || port > 65535) return -1;
    // Taken because Send reads m_peer under the same lock and may run on another thread.
    std::lock_guard lock(m_sendLock);
    m_peer = Wirelace::CSockAddrStorage(address, static_cast<uint16_t>(port));
    return 0;  // an empty address leaves no peer: nothing is sent until one is set
}

int32_t IRTPUdpTransmiter::SetSourceFilter(const char* address) {
    // Refused once the thread runs, since Receive reads m_source without a lock.
    if (address == nullptr || m_thread.joinable()) return -1;
    Wirelace::CSockAddrStorage source(address, 0);
    if (!source.Valid()) return -1;
    m_source = source;
    return 0;
}

int32_t IRTPUdpTransmiter::StartRecv(FrameCallback callback) {
    if (m_fd < 0 || m_thread.joinable()) return -1;
    // Non-blocking eventfd whose only use is waking the receive thread for shutdown.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) return -1;
    m_callback = std::move(callback);
    try {
        // When the thread cannot be started, the eventfd stays open and the destructor closes it.
        m_thread = std::thread([this] { Receive(); });
    } catch (const std::system_error&) {
        return -1;
    }
    return 0;
}

int32_t IRTPUdpTransmiter::Send(const Flumet::CMediaFrame& frame) {
    std::lock_guard lock(m_sendLock);
    // Everything is checked under the lock: no socket, no peer, no SetSdp for direction 1 (payload
    // type still -1) or an empty frame each return -1 before anything is sent.
    if (m_fd < 0 || !m_peer.Valid() || m_send.payloadType < 0 || !frame.valid()) return -1;
    // The pts in milliseconds scaled to the clock rate: pts 2000 at 90000 Hz gives 180000; without
    // an rtpmap the rate stays 8000. Every packet of the frame shares this timestamp.
    const uint32_t timestamp = static_cast<uint32_t>(frame.getPts() * m_send.clockRate / 1000);
    std::vector<uint8_t> packet;
    // A 3000-byte frame goes out as 1400, 1400 and 200 bytes, and only the 200-byte packet carries
    // the marker.
    for (size_t at = 0; at < frame.size(); at += kMaxPayload) {
        const size_t n = std::min(kMaxPayload, frame.size() - at);
        const bool last = at + n == frame.size();
        const uint16_t seq = m_sequence++;
        // Byte 0 is 0x80: version 2, no padding, extension or CSRC. Byte 1 is the marker bit over
        // the 7-bit payload type; sequence, timestamp and SSRC follow big-endian.
        packet = {0x80, static_cast<uint8_t>((last ? 0x80 : 0) | m_send.payloadType), static_cast<uint8_t>(seq >> 8),
                  static_cast<uint8_t>(seq), static_cast<uint8_t>(timestamp >> 24), static_cast<uint8_t>(timestamp >> 16),
                  static_cast<uint8_t>(timestamp >> 8), static_cast<uint8_t>(timestamp), static_cast<uint8_t>(m_ssrc >> 24),
                  static_cast<uint8_t>(m_ssrc >> 16), static_cast<uint8_t>(m_ssrc >> 8), static_cast<uint8_t>(m_ssrc)};
        packet.insert(packet.end(), frame.getBuffer() + at, frame.getBuffer() + at + n);
        // A failed send returns -1 at once; chunks already sent stay sent and their sequence
        // numbers stay used.
        if (::sendto(m_fd, packet.data(), packet.size(), 0, m_peer.Get(), m_peer.Length()) < 0) return -1;
    }
    return 0;
}

namespace {

// The same address, whatever the port.
bool SameHost(const sockaddr_storage& from, const Wirelace::CSockAddrStorage& host) {
    // The families must match first; a family other than IPv4 or IPv6 never counts as the same
    // host.
    if (from.ss_family != host.Family()) return false;
    if (from.ss_family == AF_INET)
        return reinterpret_cast<const sockaddr_in&>(from).sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in*>(host.Get())->sin_addr.s_addr;
    if (from.ss_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6&>(from).sin6_addr,
                           &reinterpret_cast<const sockaddr_in6*>(host.Get())->sin6_addr, sizeof(in6_addr)) == 0;
    return false;
}

}  // namespace

void IRTPUdpTransmiter::Receive() {
    // 64 KiB holds any UDP datagram whole.
    std::vector<uint8_t> buffer(65536);
    while (!m_quit) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        // A failing poll, such as one interrupted by a signal, is retried after m_quit is checked
        // again.
        if (::poll(fds, 2, -1) < 0) continue;
        // A wake ends the loop even when a datagram is also waiting.
        if (fds[1].revents & POLLIN) break;
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(m_fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Only the address is compared, not the port. After a recvfrom error, from stays zeroed,
        // and the length check below drops it.
        if (m_source.Valid() && !SameHost(from, m_source)) continue;
        // Shorter than a fixed RTP header, a recvfrom error (-1), or version bits other than 2:
        // dropped.
        if (n < 12 || (buffer[0] >> 6) != 2) continue;
        const auto size = static_cast<size_t>(n);
        if (m_receive.h264) {
            // The H.264 path skips the payload-type check below and builds a frame only when the
            // depacketizer reports a whole unit.
            if (m_depacketizer.Push(buffer.data(), size) != H264Depacketizer::kUnitReady) continue;
            Flumet::CMediaFrame frame;
            frame.putBuffer(m_depacketizer.Unit().data(), m_depacketizer.Unit().size());
            frame.setType(m_depacketizer.UnitIsKey() ? 'I' : 'P');
            m_callback(frame);
            continue;
        }
        // For other payloads each accepted packet becomes one frame.
        const int32_t payloadType = buffer[1] & 0x7F;
        if (m_receive.payloadType >= 0 && payloadType != m_receive.payloadType) continue;
        // 12 bytes plus 4 per CSRC: first byte 0x82 gives 20.
        const size_t header = 12 + 4 * static_cast<size_t>(buffer[0] & 0x0F);
        // A packet with nothing after its header is dropped.
        if (header >= size) continue;
        Flumet::CMediaFrame frame;
        frame.putBuffer(buffer.data() + header, size - header);
        // Non-H.264 video is typed 'P', anything else 'A'.
        frame.setType(m_receive.video ? 'P' : 'A');
        m_callback(frame);
    }
}

}  // namespace Tornil::Flumetsvr
