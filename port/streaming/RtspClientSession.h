// An RTSP/1.0 client session: RTP interleaved over the RTSP connection (TCP), Digest or Basic
// answers to 401, PLAY with Range and Scale, PAUSE, TEARDOWN and keep-alive. It runs on a thread
// of its own; its progress is posted to a network handler's id as messages (below). The session's
// RTP packets go to the level-2 buffers hung into its media buffer, on the session's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "streaming/MediaBuffer.h"

namespace Tornil::Flumetsvr {

enum RtspMessage : uint32_t {
    MSG_RTSP_SETUP_READY = 4098,
    MSG_RTSP_PLAY_READY = 4100,
    MSG_RTSP_PAUSE_READY = 4104,
    MSG_RTSP_TEARDOWN = 4112,  // the session ended (refused, lost, closed by the server)
};

// Calendar time of the server's clock (UTC).
struct UtcTime {
    int32_t year, month, day, hour, minute, second, reserved;
};

class RtspSessionLoop;

class CRtspClientSession {
public:
    static CRtspClientSession* Create();

    // The credentials answered to a 401; empty texts answer none.
    void SetAuthInfo(const char* user, const char* password);
    // Non-zero: the session is kept alive within the timeout the server announced.
    void SetKeepAlive(int32_t on);
    // Connection and answer waits in milliseconds (5000 each unless set).
    void SetTimeouts(uint32_t connectMs, uint32_t answerMs);
    // A recorded file: the session ends (MSG_RTSP_TEARDOWN) at the server's RTCP BYE or after
    // silenceMs without media while playing, since a server may keep the connection open after
    // the file. 0 (the default): a live stream, which never ends by itself.
    void SetEndOfRecording(uint32_t silenceMs);

    // Connects, describes and sets up in the background: negative when the URL is unusable.
    int32_t Start(const char* url, int32_t handlerId, int32_t protocol);
    // The server's session description, valid once set-up is reported.
    const char* GetSdpInfo() const;
    Wirelace::CMediaBuffer* GetMediaBuffer() { return &m_mediaBuffer; }

    // Queued for the session thread; readiness is reported as a message. 0, or -1 when the
    // session has not been started.
    int32_t Play(float start, float end, float speed, bool flag);
    int32_t Play(const UtcTime* from, const UtcTime* to, float speed, bool flag);
    int32_t Pause();

    // Tears the session down and frees it; no message is posted from then on.
    virtual void Dispose();

protected:
    CRtspClientSession();
    virtual ~CRtspClientSession();

private:
    std::string m_user;
    std::string m_password;
    bool m_keepAlive = false;
    uint32_t m_connectMs = 5000;
    uint32_t m_answerMs = 5000;
    uint32_t m_recordingSilenceMs = 0;
    Wirelace::CMediaBuffer m_mediaBuffer;
    std::unique_ptr<RtspSessionLoop> m_loop;
};

}  // namespace Tornil::Flumetsvr
