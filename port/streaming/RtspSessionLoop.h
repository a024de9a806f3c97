// The thread of one RTSP client session and the GStreamer RTSP connection it drives. Every
// request is sent and answered on this thread; interleaved RTP that arrives while an answer is
// awaited goes to the media buffer all the same. The RTP is read here in large reads and cut
// out of the buffer, so a burst of packets costs one wake-up and two reads, not several reads
// and an allocation per packet; answers and requests of the server are left on the socket for
// the connection to read and parse.
#pragma once

#include <gst/rtsp/gstrtspconnection.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "streaming/MediaBuffer.h"

namespace Tornil::Flumetsvr {

struct RtspSessionSettings {
    std::string url;
    std::string user;
    std::string password;
    bool keepAlive;
    uint32_t connectMs;
    uint32_t answerMs;
    int32_t handlerId;
    // A recorded file: the session ends at the server's RTCP BYE, or when no media came for this
    // long while playing. 0: a live stream, which never ends by itself.
    uint32_t recordingSilenceMs = 0;
};

struct RtspCommand {
    enum Kind { kPlay, kPause } kind;
    std::string range;  // empty: none sent
    std::string scale;  // empty: none sent
};

class RtspSessionLoop {
public:
    RtspSessionLoop(RtspSessionSettings settings, Wirelace::CMediaBuffer& media);
    ~RtspSessionLoop();
    RtspSessionLoop(const RtspSessionLoop&) = delete;
    RtspSessionLoop& operator=(const RtspSessionLoop&) = delete;

    bool Start();
    // Ends the thread; a session that was set up is torn down first (briefly awaited).
    void Stop();
    void Command(RtspCommand command);
    const char* Sdp() const { return m_sdpReady ? m_sdp.c_str() : nullptr; }

private:
    using Clock = std::chrono::steady_clock;
    enum class Wait { kReadable, kWoken, kTimedOut, kFailed };
    enum class Pull { kData, kText, kClosed };

    void Run();
    bool Connect();
    bool SetUp();
    bool Serve();
    void TearDown();

    // Sends the request (CSeq, Session, credentials added) and awaits its answer, re-sending once
    // with credentials on a 401. False when the connection failed or no answer came in time.
    using Headers = std::vector<std::pair<const char*, std::string>>;
    bool Transact(GstRTSPMethod method, const std::string& uri, GstRTSPMessage& answer, const Headers& headers = {},
                  uint32_t answerMs = 0);
    bool AwaitAnswer(int32_t cseq, GstRTSPMessage& answer, Clock::time_point deadline);
    bool ReceiveOne(GstRTSPMessage& message, Clock::time_point deadline);
    bool Answer401(const GstRTSPMessage& answer);
    void DeliverData(GstRTSPMessage& message);
    // Takes the interleaved packets the socket holds and hands the whole ones on. kText: the
    // next bytes are a text message, not taken, or the socket is read by the library alone.
    Pull PullInterleaved();
    Pull Closed(GstRTSPResult why);  // notes why the connection ended
    void DeliverPacket(uint8_t channel, const uint8_t* packet, size_t length);
    Wait WaitReadable(Clock::time_point deadline);
    bool RunCommands();
    void Post(uint32_t message);
    // Keeps the first cause of a failure for the log line; false.
    bool Fail(std::string cause);
    bool FailReceive(GstRTSPResult result);
    bool RecordingOver();

    RtspSessionSettings m_settings;
    Wirelace::CMediaBuffer& m_media;
    GstRTSPUrl* m_url = nullptr;
    GstRTSPConnection* m_connection = nullptr;
    std::string m_requestUri;  // the URL without credentials
    std::string m_controlUri;
    std::string m_sessionId;
    uint32_t m_sessionTimeoutS = 60;
    int32_t m_channelBase = 0;
    int32_t m_cseq = 0;
    int32_t m_authTries = 0;
    std::string m_sdp;
    std::atomic<bool> m_sdpReady{false};
    bool m_getParameter = false;
    Clock::time_point m_lastRequest;
    std::string m_cause;  // why the session could not be set up or ended
    // A recorded file's end: playing (not paused), the last media and the server's BYE.
    bool m_playing = false;
    Clock::time_point m_lastMedia;
    bool m_byeSeen = false;

    int m_wakeFd = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::deque<RtspCommand> m_commands;
    std::atomic<bool> m_stopping{false};
    bool m_setUp = false;
    Memory::CPacket m_packet;
    bool m_plainSocket = false;  // RTP is read off the socket here, not through the library
    std::vector<uint8_t> m_received;  // begins with the bytes of an unfinished packet
    size_t m_held = 0;
};

}  // namespace Tornil::Flumetsvr
