// RTP over UDP on loopback: one transmitter sends audio frames to another, and H.264 packets
// sent by hand come out as access units.
#include "streaming/RtpUdpTransmiter.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "port/streaming/RtpPackets.h"

using namespace Tornil;
using Flumetsvr::IRTPUdpTransmiter;

namespace {

// Both describe one media at port 0: audio with payload 97 as PCM at 16000, video with payload 96
// as H264 at 90000.
const char* kAudio = "v=0\r\nc=IN IP4 0.0.0.0\r\nm=audio 0 RTP/AVP 97\r\na=rtpmap:97 PCM/16000\r\n\r\n";
const char* kVideo = "v=0\r\nc=IN IP4 0.0.0.0\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n\r\n";

// Keeps each received frame's type and bytes under mutex for the test thread; Put returns 0 to the
// transmitter.
struct Frames {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int32_t, rtptest::Bytes>> got;
    int32_t Put(const Flumet::CMediaFrame& f) {
        std::lock_guard lock(mutex);
        got.emplace_back(f.getType(), rtptest::Bytes(f.getBuffer(), f.getBuffer() + f.size()));
        changed.notify_all();
        return 0;
    }
    bool Wait(size_t n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return got.size() >= n; });
    }
};

// A transmitter on a socket bound to 127.0.0.1 and a free port; the port goes to `port`.
IRTPUdpTransmiter* Bound(const char* sdp, uint16_t& port) {
    // Binding to port 0 lets the system choose a free port, read back by getsockname and turned to
    // host order; Detach then hands the descriptor to the transmitter.
    Wirelace::CSockDgram sock;
    EXPECT_EQ(sock.Open(Wirelace::CSockAddrStorage("127.0.0.1", 0)), 0);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(sock.GetHandle(), reinterpret_cast<sockaddr*>(&local), &length);
    port = ntohs(local.sin_port);
    IRTPUdpTransmiter* t = IRTPUdpTransmiter::Create();
    t->SetSdp(1, sdp);
    t->SetSdp(0, sdp);
    EXPECT_EQ(t->SetSocket(sock.Detach()), 0);
    return t;
}

}  // namespace

TEST(RtpUdpTransmiter, AudioFramesCrossLoopbackWhole) {
    uint16_t senderPort = 0, receiverPort = 0;
    IRTPUdpTransmiter* sender = Bound(kAudio, senderPort);
    IRTPUdpTransmiter* receiver = Bound(kAudio, receiverPort);
    Frames frames;
    ASSERT_EQ(receiver->StartRecv([&](const Flumet::CMediaFrame& f) { return frames.Put(f); }), 0);
    Flumet::CMediaFrame frame;
    // Before SetPeer and with an empty frame, Send fails with -1.
    EXPECT_EQ(sender->Send(frame), -1);  // no peer yet, and nothing to send
    ASSERT_EQ(sender->SetPeer("127.0.0.1", receiverPort, 2), 0);
    // A 640-byte block with pts 1000 must arrive as one frame of type 'A' with the same bytes.
    const rtptest::Bytes block = rtptest::Nal(0x11, 640, 3);
    frame.putBuffer(block.data(), block.size());
    frame.setPts(1000);
    ASSERT_EQ(sender->Send(frame), 0);
    ASSERT_TRUE(frames.Wait(1));
    EXPECT_EQ(frames.got[0].first, 'A');
    EXPECT_EQ(frames.got[0].second, block);
    // Both transmitters are created by Create and ended with Release.
    sender->Release();
    receiver->Release();
}

TEST(RtpUdpTransmiter, H264PacketsComeOutAsAccessUnits) {
    uint16_t port = 0;
    IRTPUdpTransmiter* receiver = Bound(kVideo, port);
    Frames frames;
    ASSERT_EQ(receiver->StartRecv([&](const Flumet::CMediaFrame& f) { return frames.Put(f); }), 0);
    Wirelace::CSockDgram out;
    ASSERT_EQ(out.Open(Wirelace::CSockAddrStorage("127.0.0.1", 0)), 0);
    const Wirelace::CSockAddrStorage to("127.0.0.1", port);
    const rtptest::Bytes idr = rtptest::Nal(0x65, 3000, 1);
    uint16_t seq = 1;
    // The 2999-byte IDR body goes in pieces of 1200, 1200 and 599 from a plain socket, with the
    // marker on the last, and must come out as one 'I' frame in Annex B.
    const auto pieces = rtptest::FuA(idr, 1200);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto p = rtptest::Rtp(seq++, 90000, i + 1 == pieces.size(), pieces[i]);
        ASSERT_GT(sendto(out.GetHandle(), p.data(), p.size(), 0, to.Get(), to.Length()), 0);
    }
    ASSERT_TRUE(frames.Wait(1));
    EXPECT_EQ(frames.got[0].first, 'I');
    EXPECT_EQ(frames.got[0].second, rtptest::AnnexB({idr}));
    receiver->Release();
}
