// The RTSP client session against GStreamer's RTSP server and against the scripted peer.
#include "streaming/RtspClientSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <algorithm>
#include <vector>

#include "streaming/NetHandler.h"
#include "streaming/RtpFrameBuffer.h"
#include "support/PeerProcess.h"

using namespace Tornil;
using Flumetsvr::CRtspClientSession;
using testsupport::PeerProcess;
using namespace std::chrono_literals;

namespace {

// Receives the session's messages and, once hung in, its whole frames.
class Watcher : public Wirelace::CNetHandler, public Wirelace::CLevel2Buffer_IF {
public:
    // The framework may still deliver until its close notice has come.
    ~Watcher() override {
        // Close asks the framework to stop delivering, and OnClose sets closed_. Blocking until
        // then keeps mutex_, the vectors and frames_ alive for any callback still running. The
        // wait has no time limit.
        Close();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_; });
    }

    // frames_ assembles packets into frames. A result of 1 means a whole frame is ready: it is
    // taken out under the lock, and WaitForUnits waiters are woken. A negative result drops the
    // partial frame, so a damaged frame costs only itself. Any other result keeps collecting. The
    // framework always gets 0 back.
    int32_t PutPacket(const Memory::CPacket& packet, int32_t channel, int32_t, int32_t) override {
        const int32_t r = frames_.Put(packet, channel);
        if (r == 1) {
            std::lock_guard lock(mutex_);
            units.push_back(frames_.Get());
            changed_.notify_all();
        } else if (r < 0) {
            frames_.Clear();
        }
        return 0;
    }

    // messages_ keeps every message since the start, so a message that came before this call
    // satisfies the wait at once.
    bool WaitFor(uint32_t message, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return Has(message); });
    }
    // count is the total number of units since the watcher was hung in, not the number of new
    // ones.
    bool WaitForUnits(size_t count, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return units.size() >= count; });
    }
    bool Seen(uint32_t message) {
        std::lock_guard lock(mutex_);
        return Has(message);
    }
    size_t UnitCount() {
        std::lock_guard lock(mutex_);
        return units.size();
    }
    // Init needs the session's description, so tests call this only after MSG_RTSP_SETUP_READY. A
    // failed ASSERT here returns from Hang only, and the test goes on.
    void Hang(CRtspClientSession& session) {
        ASSERT_EQ(frames_.Init(session.GetSdpInfo(), 0, 0), 0);
        session.GetMediaBuffer()->AddLevel2Buffer(this);
    }

    // Tests read this directly, without the lock, only after DelLevel2Buffer has unhooked the
    // watcher.
    std::vector<Flumet::CMediaFrame> units;

protected:
    // Every message is appended in order, duplicates included, so Seen and WaitFor match any
    // earlier occurrence.
    int32_t OnMessage(int32_t, uint32_t message, uintptr_t) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
        changed_.notify_all();
        return 0;
    }
    int32_t OnClose() override {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
        return 0;
    }

private:
    // Callers must already hold mutex_.
    bool Has(uint32_t m) const { return std::find(messages_.begin(), messages_.end(), m) != messages_.end(); }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint32_t> messages_;
    bool closed_ = false;
    Flumetsvr::CRtpFrameBuffer frames_;
};

// A session is ended with Dispose rather than delete. Session does this when it goes out of scope,
// which tears the stream down.
struct SessionDeleter {
    void operator()(CRtspClientSession* s) const { s->Dispose(); }
};
using Session = std::unique_ptr<CRtspClientSession, SessionDeleter>;

// Keep-alive, credentials (empty by default) and timeouts are all set before Start. Start's result
// is only EXPECTed, so a failed start shows up later as a missed message. watcher.GetID() routes
// the session's messages to the watcher.
Session Open(Watcher& watcher, uint16_t port, const char* user = "", const char* password = "",
             uint32_t answerMs = 3000, bool keepAlive = false) {
    Session s(CRtspClientSession::Create());
    s->SetKeepAlive(keepAlive ? 1 : 0);
    s->SetAuthInfo(user, password);
    s->SetTimeouts(3000, answerMs);
    const std::string url = "rtsp://127.0.0.1:" + std::to_string(port) + "/cam/realmonitor?channel=1&subtype=0";
    EXPECT_EQ(s->Start(url.c_str(), watcher.GetID(), 0), 0);
    return s;
}

// Gives the exact bytes the scripted peer sends as unit i: the start code, a header byte that
// differs for unit 0, then 2999 bytes of (i*7+k)%256. That is 3004 bytes in all; for example, unit
// 1's pattern begins 7, 8, 9.
std::vector<uint8_t> ScriptedUnit(int i) {
    std::vector<uint8_t> u{0, 0, 0, 1, static_cast<uint8_t>(i == 0 ? 0x65 : 0x41)};
    for (int k = 0; k < 2999; ++k) u.push_back(static_cast<uint8_t>((i * 7 + k) % 256));
    return u;
}

std::vector<uint8_t> Bytes(const Flumet::CMediaFrame& f) { return {f.getBuffer(), f.getBuffer() + f.size()}; }

}  // namespace

// The order is SETUP_READY, then hang the watcher, then Play, then PLAY_READY, then units. The
// watcher is unhooked before units is read.
TEST(RtspClientSession, PlaysFromGStreamerServerWithDigest) {
    PeerProcess peer("rtsp/gst_rtsp_peer.py", {"--user", "viewer", "--password", "s3cret"});
    Watcher watcher;
    Session s = Open(watcher, peer.Port(), "viewer", "s3cret");
    ASSERT_TRUE(watcher.WaitFor(Flumetsvr::MSG_RTSP_SETUP_READY, 10s));
    watcher.Hang(*s);
    ASSERT_EQ(s->Play(0.0f, 0.0f, 1.0f, false), 0);
    ASSERT_TRUE(watcher.WaitFor(Flumetsvr::MSG_RTSP_PLAY_READY, 5s));
    ASSERT_TRUE(watcher.WaitForUnits(15, 10s));
    s->GetMediaBuffer()->DelLevel2Buffer(&watcher);
    EXPECT_EQ(watcher.units.front().getType(), 'I');  // the first unit carries the parameter sets
    const auto first = Bytes(watcher.units.front());
    const std::vector<uint8_t> spsStart{0, 0, 0, 1, 0x67};
    EXPECT_NE(std::search(first.begin(), first.end(), spsStart.begin(), spsStart.end()), first.end());
    // Only the fourth byte is checked. at() throws on a unit shorter than four bytes, and gtest
    // then fails the test.
    for (const auto& u : watcher.units) EXPECT_EQ(Bytes(u).at(3), 1);
    EXPECT_FALSE(watcher.Seen(Flumetsvr::MSG_RTSP_TEARDOWN));
}

TEST(RtspClientSession, WrongPasswordEndsInTeardownWithoutSetUp) {
    PeerProcess peer("rtsp/gst_rtsp_peer.py", {"--user", "viewer", "--password", "s3cret"});
    Watcher watcher;
    Session s = Open(watcher, peer.Port(), "viewer", "wrong");
    ASSERT_TRUE(watcher.WaitFor(Flumetsvr::MSG_RTSP_TEARDOWN, 10s));
    EXPECT_FALSE(watcher.Seen(Flumetsvr::MSG_RTSP_SETUP_READY));
}

// Each mode gets a fresh peer and watcher. answerMs of 400 lets a silent peer be given up well
// inside the 3 s bound. s is declared after watcher, so it is disposed first, and the watcher's
// destructor can then wait for the close.
TEST(RtspClientSession, FaultsBeforeSetUpEndInTeardownInBoundedTime) {
    for (const char* mode : {"teardown-before-setup", "auth-loop", "silence"}) {
        PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", mode});
        Watcher watcher;
        const auto started = std::chrono::steady_clock::now();
        Session s = Open(watcher, peer.Port(), "admin", "pw", 400);
        ASSERT_TRUE(watcher.WaitFor(Flumetsvr::MSG_RTSP_TEARDOWN, 5s)) << mode;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << mode;
        EXPECT_FALSE(watcher.Seen(Flumetsvr::MSG_RTSP_SETUP_READY)) << mode;
        if (std::string(mode) == "auth-loop") {
            int tries = 0;
            // rfind(prefix, 0) == 0 is a prefix test, and the bool adds 0 or 1 to the count.
            for (const auto& line : peer.TakeLines()) tries += line.rfind("REQ OPTIONS", 0) == 0;
            EXPECT_LE(tries, 3);  // the challenge is answered a bounded number of times
        }
    }
}

// The peer sends three whole units and then closes. Exactly those three must arrive, unchanged,
// before the teardown.
TEST(RtspClientSession, CloseMidStreamDeliversWhatCameThenTearsDown) {
    PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", "close-mid-stream"});
    Watcher watcher;
    Session s = Open(watcher, peer.Port());
    ASSERT_TRUE(watcher.WaitFor(Flumetsvr::MSG_RTSP_SETUP_READY, 5s));
    watcher.Hang(*s);
    s->Play(0.0f, 0.0f, 1.0f, false);
    ASSERT_TRUE(watcher.WaitFor(Flumetsvr::MSG_RTSP_TEARDOWN, 5s));
    s->GetMediaBuffer()->DelLevel2Buffer(&watcher);
    ASSERT_EQ(watcher.units.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Bytes(watcher.units[i]), ScriptedUnit(i));
}

TEST(RtspClientSession, LostFragmentCostsOneUnitAndNoCredentialsGoUnasked) {
    PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", "lost-fragment"});
    Watcher watcher;
    Session s = Open(watcher, peer.Port(), "admin", "pw");
    ASSERT_TRUE(watcher.WaitFor(Flumetsvr::MSG_RTSP_SETUP_READY, 5s));
    watcher.Hang(*s);
    s->Play(0.0f, 0.0f, 1.0f, false);
    ASSERT_TRUE(watcher.WaitForUnits(4, 5s));
    s->GetMediaBuffer()->DelLevel2Buffer(&watcher);
    std::vector<std::vector<uint8_t>> got;
    for (const auto& u : watcher.units) got.push_back(Bytes(u));
    // Unit 2 lost a fragment, so it is missing, while its neighbours arrive intact.
    EXPECT_EQ(got, (std::vector<std::vector<uint8_t>>{ScriptedUnit(0), ScriptedUnit(1), ScriptedUnit(3), ScriptedUnit(4)}));
    s.reset();  // tears down
    bool teardown = false;
    // The first read waits up to 3 s, later ones 500 ms. The loop ends at the first empty read or
    // at the TEARDOWN line.
    for (std::string line = peer.ReadLine(3000); !line.empty(); line = peer.ReadLine(500)) {
        EXPECT_NE(line.find(" -"), std::string::npos) << line;  // no Authorization without a 401
        teardown |= line.rfind("REQ TEARDOWN", 0) == 0;
        if (teardown) break;
    }
    EXPECT_TRUE(teardown);
}

// One peer serves both runs. Only with keep-alive does the session outlive 2.5 s and keep
// delivering units.
TEST(RtspClientSession, KeepAliveHoldsASessionTheServerWouldExpire) {
    PeerProcess peer("rtsp/scripted_rtsp_peer.py", {"--mode", "keepalive"});
    for (const bool keepAlive : {true, false}) {
        Watcher watcher;
        Session s = Open(watcher, peer.Port(), "", "", 3000, keepAlive);
        ASSERT_TRUE(watcher.WaitFor(Flumetsvr::MSG_RTSP_SETUP_READY, 5s));
        watcher.Hang(*s);
        s->Play(0.0f, 0.0f, 1.0f, false);
        const bool ended = watcher.WaitFor(Flumetsvr::MSG_RTSP_TEARDOWN, 2500ms);
        s->GetMediaBuffer()->DelLevel2Buffer(&watcher);
        EXPECT_EQ(ended, !keepAlive);
        if (keepAlive) {
            EXPECT_GT(watcher.UnitCount(), 15u);
        }
    }
}
