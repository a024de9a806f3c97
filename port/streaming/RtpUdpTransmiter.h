// RTP over UDP for one media direction pair: frames are sent to a peer as RTP packets, and RTP
// packets received on the socket are reassembled into frames (H.264 by access unit, other
// payloads one packet per frame) and handed to a callback on a receive thread of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "streaming/H264Depacketizer.h"
#include "streaming/MediaFrame.h"
#include "streaming/Sock.h"

namespace Tornil::Flumetsvr {

class IRTPUdpTransmiter {
public:
    // The callback's result is passed back to the transmitter (unused).
    using FrameCallback = std::function<int32_t(const Flumet::CMediaFrame& frame)>;

    static IRTPUdpTransmiter* Create();
    // Direction 1 describes what is sent, 0 what is received: "m=audio|video ... RTP/AVP <pt>"
    // with its rtpmap ("PCM/16000", "H264/90000"). Negative when no media line is found.
    int32_t SetSdp(int32_t direction, const char* description);
    // Takes ownership of a bound UDP socket.
    int32_t SetSocket(int32_t fd);
    // Numeric address and port of the peer; the third value is not used.
    int32_t SetPeer(const char* address, int32_t port, int32_t);
    // Only datagrams from this numeric address (from any port) are taken from now on; negative
    // for a text that is no such address. Set before StartRecv.
    int32_t SetSourceFilter(const char* address);
    // Starts the receive thread; negative without a socket.
    int32_t StartRecv(FrameCallback callback);
    // Sends the frame as RTP packets of at most 1400 payload bytes; negative on failure.
    int32_t Send(const Flumet::CMediaFrame& frame);
    // Stops receiving, closes the socket and frees the transmitter.
    void Release();

private:
    struct Media {
        int32_t payloadType = -1;
        uint32_t clockRate = 8000;
        bool h264 = false;
        bool video = false;
    };

    IRTPUdpTransmiter();
    ~IRTPUdpTransmiter();
    void Receive();

    Media m_send, m_receive;
    int m_fd = -1;
    int m_wakeFd = -1;
    Wirelace::CSockAddrStorage m_peer;
    Wirelace::CSockAddrStorage m_source;
    std::mutex m_sendLock;
    uint16_t m_sequence;
    uint32_t m_ssrc;
    FrameCallback m_callback;
    std::thread m_thread;
    std::atomic<bool> m_quit{false};
    H264Depacketizer m_depacketizer;
};

}  // namespace Tornil::Flumetsvr
