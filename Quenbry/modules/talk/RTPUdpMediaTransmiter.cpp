/*
 * Carries a talk session's media over RTP on UDP, with one transmitter for audio and one for
 * video. SetPorts, SetPeer and SetCallback store values that Start reads, so they come first.
 * Start opens each enabled direction, whose received packets go through OnPacket to the host's
 * callback, and SendAudio wraps PCM blocks in a frame header and sends them to the peer. Release
 * clears the callback and deletes the object.
 */
#include "modules/talk/RTPUdpMediaTransmiter.h"

#include <chrono>
#include <cstring>

#include "TNFrame.h"
#include "streaming/Log.h"
#include "streaming/Sock.h"

using Tornil::Flumet::CMediaFrame;
using Tornil::Flumetsvr::IRTPUdpTransmiter;

namespace {

const char kAudioSdp[] = "v=0\r\nc=IN IP4 0.0.0.0\r\nm=audio 0 RTP/AVP 97\r\na=rtpmap:97 PCM/16000\r\n\r\n";
const char kVideoSdp[] = "v=0\r\nc=IN IP4 0.0.0.0\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n\r\n";

// Several talks send at once from different threads: the counter must not be raced.
std::atomic<uint32_t> g_frameSequence{0};

}  // namespace

// Relaxed order is enough: each caller gets a distinct value, and the count wraps to 0 after 2^32
// - 1.
uint32_t NextTalkFrameSequence() { return g_frameSequence.fetch_add(1, std::memory_order_relaxed); }

// Both transmitters are created whatever the enabled flags say; a null one makes its start fail.
CRTPUdpMediaTransmiter::CRTPUdpMediaTransmiter(bool audioEnabled, bool videoEnabled)
    : m_audio(IRTPUdpTransmiter::Create()), m_video(IRTPUdpTransmiter::Create()),
      m_audioEnabled(audioEnabled), m_videoEnabled(videoEnabled) {}

CRTPUdpMediaTransmiter::~CRTPUdpMediaTransmiter() {
    if (m_audio != nullptr) m_audio->Release();
    if (m_video != nullptr) m_video->Release();
    m_peerAddress.clear();
}

void CRTPUdpMediaTransmiter::SetPorts(uint16_t audioPort, uint16_t videoPort) {
    m_audioPort = audioPort;
    m_videoPort = videoPort;
}

void CRTPUdpMediaTransmiter::SetCallback(ReceiveCallback callback, void* context) {
    m_context = context;
    m_callback = callback;
}

void CRTPUdpMediaTransmiter::SetPeer(const char* address, int32_t port, int32_t secondValue) {
    m_peerAddress = address != nullptr ? address : "";
    m_peerPort = port;
    m_peerSecond = secondValue;
}

int32_t CRTPUdpMediaTransmiter::Start() {
    if (m_audioEnabled && StartAudio() != 0) return -1;
    if (m_videoEnabled && StartVideo() != 0) return -1;
    return 0;
}

int32_t CRTPUdpMediaTransmiter::StartAudio() { return StartDirection(m_audio, kAudioSdp, m_audioPort, true); }

int32_t CRTPUdpMediaTransmiter::StartVideo() { return StartDirection(m_video, kVideoSdp, m_videoPort, false); }

int32_t CRTPUdpMediaTransmiter::StartDirection(IRTPUdpTransmiter* transmitter, const char* sdp, uint16_t port,
                                               bool sends) {
    if (transmitter == nullptr) return -1;
    transmitter->SetSdp(1, sdp);
    transmitter->SetSdp(0, sdp);
    Tornil::Wirelace::CSockDgram socket;
    // The socket listens on every local address at the direction's port; only the sending audio
    // direction is given the peer, while both accept packets only from the peer's address.
    if (socket.Open(Tornil::Wirelace::CSockAddrStorage("0.0.0.0", port)) < 0 ||
        transmitter->SetSocket(socket.GetHandle()) != 0 ||
        (sends && transmitter->SetPeer(m_peerAddress.c_str(), m_peerPort, 2) != 0) ||
        transmitter->SetSourceFilter(m_peerAddress.c_str()) != 0) {
        Tornil::Grenlow::logError("%s:%d socket open error\n", __FILE__, __LINE__);
        return -1;
    }
    // Detached only once every setup step succeeded, after its handle was given to the
    // transmitter.
    socket.Detach();
    if (transmitter->StartRecv([this](const CMediaFrame& frame) { return OnPacket(frame); }) != 0) {
        Tornil::Grenlow::logError("%s:%d StartRecv error\n", __FILE__, __LINE__);
        return -1;
    }
    m_started = true;
    return 0;
}

int32_t CRTPUdpMediaTransmiter::OnPacket(const CMediaFrame& frame) {
    // Read once so the check and the call use the same pointer.
    const ReceiveCallback callback = m_callback;
    if (!frame.valid() || callback == nullptr) return 0;
    const int32_t type = frame.getType();
    // The frame type goes by the address of a local that lives only for this call.
    return callback(this, frame.getBuffer(), static_cast<uint32_t>(frame.size()), &type, m_context);
}

void CRTPUdpMediaTransmiter::SendAudio(const uint8_t* block, uint32_t length) {
    if (block == nullptr || length == 0 || length > kMaxAudioBlock || m_audio == nullptr) return;
    const uint32_t sequence = NextTalkFrameSequence();
    const auto now = std::chrono::system_clock::now();
    const auto milliseconds =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());

    CTNFrame tnav;
    tnav.SetFrameType('A');
    tnav.SetHeaderByte6(0);
    tnav.SetSequence(sequence);
    // Wall-clock milliseconds are split into seconds and the rest: 5,123 ms gives 5 s and 123 ms.
    tnav.SetTime(milliseconds / 1000);
    tnav.SetMilliseconds(static_cast<uint16_t>(milliseconds % 1000));
    tnav.SetAudioBytes(1, 4);
    tnav.SetRateByte(16);
    uint32_t headerLength = 0;
    // ComputeLengths gives the frame's total size and where the payload starts; the payload is
    // copied after the header and the header written over the zeroed start.
    const uint32_t total = tnav.ComputeLengths(length, &headerLength);

    CMediaFrame frame(total);
    std::memset(frame.getBuffer(), 0, total);
    std::memcpy(frame.getBuffer() + headerLength, block, length);
    tnav.Write(frame.getBuffer());
    frame.setType('A');
    frame.setPts(milliseconds);
    frame.setSequence(sequence);
    m_audio->Send(frame);
}

void CRTPUdpMediaTransmiter::Release() {
    m_callback = nullptr;
    m_context = nullptr;
    // Nothing may touch the object after this; the destructor releases both transmitters.
    delete this;
}
