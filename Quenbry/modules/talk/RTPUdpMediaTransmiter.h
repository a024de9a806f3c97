// The media of one talk, or of the audio broadcast, over RTP on UDP: an audio direction that sends
// TNAV-wrapped audio blocks to the device and receives its audio, and a video direction that only
// receives. Received frames go to the owner's callback on the transmitters' receive threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "streaming/MediaFrame.h"
#include "streaming/RtpUdpTransmiter.h"

class CRTPUdpMediaTransmiter {
public:
    // (this object, buffer, size, media-frame type, context); its result goes back to the transmitter.
    using ReceiveCallback = int32_t (*)(CRTPUdpMediaTransmiter*, const uint8_t*, uint32_t, const int32_t*, void*);

    static constexpr uint32_t kMaxAudioBlock = 1048576;

    CRTPUdpMediaTransmiter(bool audioEnabled, bool videoEnabled);
    CRTPUdpMediaTransmiter(const CRTPUdpMediaTransmiter&) = delete;
    CRTPUdpMediaTransmiter& operator=(const CRTPUdpMediaTransmiter&) = delete;

    void SetPorts(uint16_t audioPort, uint16_t videoPort);
    void SetCallback(ReceiveCallback callback, void* context);
    // Audio is sent to this address and port, and packets are taken only from this address.
    void SetPeer(const char* address, int32_t port, int32_t secondValue);
    // 0, or -1 when an enabled direction fails to start.
    int32_t Start();
    // Drops a null block or one outside 1 to kMaxAudioBlock bytes.
    void SendAudio(const uint8_t* block, uint32_t length);
    bool Started() const { return m_started; }
    // Clears the callback, releases both transmitters and frees the object.
    void Release();

private:
    ~CRTPUdpMediaTransmiter();
    int32_t StartAudio();
    int32_t StartVideo();
    // Binds the direction's socket on every local address and starts receiving from the peer only.
    int32_t StartDirection(Tornil::Flumetsvr::IRTPUdpTransmiter* transmitter, const char* sdp, uint16_t port,
                           bool sends);
    int32_t OnPacket(const Tornil::Flumet::CMediaFrame& frame);

    Tornil::Flumetsvr::IRTPUdpTransmiter* m_audio = nullptr;
    Tornil::Flumetsvr::IRTPUdpTransmiter* m_video = nullptr;
    uint16_t m_audioPort = 0;
    uint16_t m_videoPort = 0;
    std::string m_peerAddress;
    int32_t m_peerPort = 0;
    int32_t m_peerSecond = 0;
    bool m_audioEnabled;
    bool m_videoEnabled;
    std::atomic<bool> m_started{false};
    std::atomic<ReceiveCallback> m_callback{nullptr};
    std::atomic<void*> m_context{nullptr};
};

// The next TNAV frame sequence number; shared by every transmitter of the process, safe from any thread.
uint32_t NextTalkFrameSequence();
