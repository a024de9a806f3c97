/*
 * Runs one RTSP session on a thread of its own, using GStreamer's RTSP connection and message
 * types. Start parses the URL and launches Run, which sets the session up (connect, OPTIONS,
 * DESCRIBE, SETUP), posts MSG_RTSP_SETUP_READY and then serves until a stop, a failure or the end
 * of a recording. PLAY and PAUSE are queued by other threads under m_mutex and run on the session
 * thread; the eventfd m_wakeFd interrupts every wait, both for new commands and for Stop. On a
 * plain TCP socket interleaved RTP and RTCP is read directly and cut into packets for the media
 * buffer, leaving only RTSP text to the library. m_cause holds the first failure's reason, which
 * Run logs.
 */
#include "RtspSessionLoop.h"

#include <gio/gio.h>
#include <gst/rtsp/gstrtsptransport.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "streaming/InterleavedPackets.h"
#include "streaming/Log.h"
#include "streaming/NetHandler.h"
#include "streaming/RtspClientSession.h"
#include "streaming/SdpVideoTrack.h"
#include "streaming/TcpConnect.h"

namespace Tornil::Flumetsvr {
namespace {

// The final TEARDOWN gets this long to be sent; no answer is read.
constexpr uint32_t kTeardownWaitMs = 1000;
// RTCP packet type of BYE, found in the second byte of each RTCP header.
constexpr uint8_t kRtcpBye = 203;
// Room for a few frames of a high-rate stream; always more than one whole packet.
constexpr size_t kReceiveBytes = 128 * 1024;

// Owns a GstRTSPMessage on the stack, initialised on construction and unset on destruction; it
// cannot be copied, since a copy would unset the same headers and body twice.
struct Message {
    GstRTSPMessage m{};
    Message() { gst_rtsp_message_init(&m); }
    ~Message() { gst_rtsp_message_unset(&m); }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    // Clears the message so it can be read into again.
    void Reset() {
        gst_rtsp_message_unset(&m);
        gst_rtsp_message_init(&m);
    }
};

// The first value of the header, or null; the text belongs to the message and lives only until it
// is reset or unset.
const char* Header(const GstRTSPMessage& message, GstRTSPHeaderField field) {
    gchar* value = nullptr;
    if (gst_rtsp_message_get_header(const_cast<GstRTSPMessage*>(&message), field, &value, 0) != GST_RTSP_OK)
        return nullptr;
    return value;
}

GstRTSPStatusCode Status(const GstRTSPMessage& message) {
    GstRTSPStatusCode code = GST_RTSP_STS_INVALID;
    gst_rtsp_message_parse_response(const_cast<GstRTSPMessage*>(&message), &code, nullptr, nullptr);
    return code;
}

// Why the server refused a request, in the words a host's log reader looks for.
std::string RefusalCause(GstRTSPStatusCode status) {
    // Any other status keeps its number, e.g. 454 gives "refused (454)".
    switch (status) {
        case GST_RTSP_STS_UNAUTHORIZED:
        case GST_RTSP_STS_FORBIDDEN:
            return "refused credentials";
        case GST_RTSP_STS_NOT_FOUND:
        case GST_RTSP_STS_GONE:
            return "no such stream";
        default:
            return "refused (" + std::to_string(static_cast<int>(status)) + ")";
    }
}

// True when a compound RTCP packet holds a BYE: the server's end of a recorded file.
bool HoldsBye(const guint8* p, guint length) {
    // Steps through the compound packet by each header's length field, which counts 32-bit words
    // minus one: bytes 2-3 of 0x0006 move 28 bytes on. It stops once fewer than 4 bytes remain.
    guint at = 0;
    while (at + 4 <= length) {
        if (p[at + 1] == kRtcpBye) return true;
        at += (static_cast<guint>(p[at + 2] << 8 | p[at + 3]) + 1) * 4;
    }
    return false;
}

// The control attribute resolved against the base URI.
std::string ResolveControl(const std::string& base, const std::string& control) {
    // An empty or "*" control means the aggregate URI itself.
    if (control.empty() || control == "*") return base;
    if (g_ascii_strncasecmp(control.c_str(), "rtsp://", 7) == 0 || g_ascii_strncasecmp(control.c_str(), "rtsps://", 8) == 0)
        return control;
    if (!base.empty() && base.back() == '/') return base + control;
    return base + "/" + control;
}

}  // namespace

// Keeps a reference to the media buffer, which therefore has to outlive the loop.
RtspSessionLoop::RtspSessionLoop(RtspSessionSettings settings, Wirelace::CMediaBuffer& media)
    : m_settings(std::move(settings)), m_media(media) {}

// Stop joins the thread before the connection, URL and eventfd it uses are freed.
RtspSessionLoop::~RtspSessionLoop() {
    Stop();
    if (m_connection) gst_rtsp_connection_free(m_connection);
    if (m_url) gst_rtsp_url_free(m_url);
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

bool RtspSessionLoop::Start() {
    if (gst_rtsp_url_parse(m_settings.url.c_str(), &m_url) != GST_RTSP_OK || m_url == nullptr) return false;
    // Credentials written into the URL are the caller's own choice and win.
    if (m_url->user != nullptr && *m_url->user != '\0') {
        m_settings.user = m_url->user;
        m_settings.password = m_url->passwd ? m_url->passwd : "";
    }
    // Built from the parsed URL; OPTIONS and DESCRIBE use it, and DESCRIBE's base replaces it
    // afterwards.
    gchar* uri = gst_rtsp_url_get_request_uri(m_url);
    m_requestUri = uri ? uri : "";
    g_free(uri);
    // Created before the thread starts, so once Start succeeds Command and Stop always have a
    // descriptor to signal.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) return false;
    // If the thread cannot start, the destructor still frees the URL and the eventfd.
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void RtspSessionLoop::Stop() {
    // Set before the wake, so the woken thread sees it at its next check; Post sends nothing from
    // here on.
    m_stopping = true;
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
    // Joinable only after a successful Start; a second call finds the thread already joined.
    if (m_thread.joinable()) m_thread.join();
}

// Queued under the lock, then the eventfd is written so a wait in Serve returns and RunCommands
// takes the command.
void RtspSessionLoop::Command(RtspCommand command) {
    {
        std::lock_guard lock(m_mutex);
        m_commands.push_back(std::move(command));
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void RtspSessionLoop::Post(uint32_t message) {
    if (!m_stopping) Wirelace::CNetHandler::PostMessage(m_settings.handlerId, message, 0);
}

void RtspSessionLoop::Run() {
    // The request URI has no credentials in it, so it may be logged.
    Grenlow::logInfo("rtsp session to %s", m_requestUri.c_str());
    // A failed set-up is logged only when it was not a stop, and MSG_RTSP_TEARDOWN goes out
    // through Post.
    if (!SetUp()) {
        if (!m_stopping)
            Grenlow::logWarn("rtsp session to %s could not be set up: %s", m_requestUri.c_str(),
                             m_cause.empty() ? "connection lost" : m_cause.c_str());
        Post(MSG_RTSP_TEARDOWN);
    } else {
        Post(MSG_RTSP_SETUP_READY);
        // Serve returns true only when a stop was requested; then a TEARDOWN request is sent
        // instead of a message.
        if (!Serve()) {
            Grenlow::logWarn("rtsp session to %s ended: %s", m_requestUri.c_str(),
                             m_cause.empty() ? "connection lost" : m_cause.c_str());
            Post(MSG_RTSP_TEARDOWN);
        } else {
            TearDown();
        }
    }
    // Only closed here on the session thread; the destructor frees it after the join.
    if (m_connection) gst_rtsp_connection_close(m_connection);
}

// Only the first cause is kept, so a later generic failure never overwrites a specific one; it
// always returns false so callers can return its result.
bool RtspSessionLoop::Fail(std::string cause) {
    if (m_cause.empty()) m_cause = std::move(cause);
    return false;
}

// End of stream and time-out get their own causes; every other result counts as a lost connection.
bool RtspSessionLoop::FailReceive(GstRTSPResult result) {
    if (result == GST_RTSP_EEOF) return Fail("torn down by the server");
    if (result == GST_RTSP_ETIMEOUT) return Fail("time-out");
    return Fail("connection lost");
}

// Polls the connection's socket together with the eventfd until the deadline.
RtspSessionLoop::Wait RtspSessionLoop::WaitReadable(Clock::time_point deadline) {
    GSocket* socket = gst_rtsp_connection_get_read_socket(m_connection);
    if (socket == nullptr) return Wait::kFailed;
    pollfd fds[2] = {{g_socket_get_fd(socket), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The remaining time is clamped to 0..3600000 ms to fit poll's int; a deadline already past
    // polls without blocking.
    const int timeout = left <= 0 ? 0 : left > 3600000 ? 3600000 : static_cast<int>(left);
    const int n = ::poll(fds, 2, timeout);
    // An interrupted poll counts as woken, so callers check stop and deadline again.
    if (n < 0) return errno == EINTR ? Wait::kWoken : Wait::kFailed;
    if (fds[1].revents & POLLIN) {
        uint64_t count = 0;
        // Reading resets the eventfd counter, so the next poll does not wake at once; several
        // writes are absorbed by one read.
        [[maybe_unused]] const ssize_t r = ::read(m_wakeFd, &count, sizeof count);
    }
    // Socket readiness, hang-up or error included, wins over a wake; reading is what reveals a
    // closed connection.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) return Wait::kReadable;
    if (fds[1].revents & POLLIN) return Wait::kWoken;
    return Wait::kTimedOut;
}

// Waits for one RTSP text message by the deadline, delivering interleaved data met on the way;
// data does not extend the deadline.
bool RtspSessionLoop::ReceiveOne(GstRTSPMessage& message, Clock::time_point deadline) {
    for (;;) {
        if (m_stopping) return false;
        switch (WaitReadable(deadline)) {
            case Wait::kReadable: {
                switch (PullInterleaved()) {
                    case Pull::kData:
                        continue;
                    case Pull::kClosed:
                        return false;
                    case Pull::kText:
                        break;
                }
                // Once text is seen, the library reads the message with its own answerMs wait,
                // independent of the deadline.
                const gint64 us = static_cast<gint64>(m_settings.answerMs) * 1000;
                const GstRTSPResult r = gst_rtsp_connection_receive_usec(m_connection, &message, us);
                return r == GST_RTSP_OK || FailReceive(r);
            }
            case Wait::kWoken:
                continue;
            case Wait::kTimedOut:
                return Fail("time-out");
            case Wait::kFailed:
                return Fail("connection lost");
        }
    }
}

// Records the cause and reports closure in one step.
RtspSessionLoop::Pull RtspSessionLoop::Closed(GstRTSPResult why) {
    FailReceive(why);
    return Pull::kClosed;
}

// Takes only whole interleaved packets from the front of the socket's bytes. Between calls
// m_received keeps the first m_held bytes of an unfinished packet; new bytes are peeked after
// them, and InterleavedRun's result counts from the start of the buffer, held bytes included. A
// result of 0 means the bytes begin with text.
RtspSessionLoop::Pull RtspSessionLoop::PullInterleaved() {
    if (!m_plainSocket) return Pull::kText;  // bytes on an encrypted or tunnelled socket are the library's
    GSocket* socket = gst_rtsp_connection_get_read_socket(m_connection);
    if (socket == nullptr) return Closed(GST_RTSP_ESYS);
    const int fd = g_socket_get_fd(socket);
    // Allocated on first use; its size caps how much one peek can see.
    if (m_received.empty()) m_received.resize(kReceiveBytes);
    uint8_t* const room = m_received.data() + m_held;
    // Looked at before it is taken: what follows the packets may begin an answer, which the
    // connection has to read itself.
    const ssize_t seen = ::recv(fd, room, m_received.size() - m_held, MSG_PEEK | MSG_DONTWAIT);
    // A peek of 0 bytes means the server closed the connection.
    if (seen == 0) return Closed(GST_RTSP_EEOF);
    if (seen < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Pull::kData : Closed(GST_RTSP_ESYS);
    const size_t run = InterleavedRun(m_received.data(), m_held + static_cast<size_t>(seen));
    if (run == 0) return Pull::kText;
    // Consumes exactly the new bytes already judged interleaved (run minus m_held), so any text
    // after them stays in the socket for the library.
    const ssize_t taken = ::recv(fd, room, run - m_held, MSG_DONTWAIT);
    if (taken < 0 && errno == EINTR) return Pull::kData;
    if (taken <= 0) return Closed(taken == 0 ? GST_RTSP_EEOF : GST_RTSP_ESYS);
    const size_t size = m_held + static_cast<size_t>(taken);
    // CutInterleaved hands each complete packet to DeliverPacket and returns the bytes it
    // consumed; the rest is an unfinished packet kept for the next call.
    const size_t used = CutInterleaved(m_received.data(), size, [this](uint8_t channel, const uint8_t* packet,
                                                                       size_t length) {
        DeliverPacket(channel, packet, length);
    });
    m_held = size - used;
    // The unfinished tail moves to the front: of 100 bytes with 80 used, 20 are held at offset 0.
    if (m_held > 0 && used > 0) std::memmove(m_received.data(), m_received.data() + used, m_held);
    return Pull::kData;
}

void RtspSessionLoop::DeliverPacket(uint8_t channel, const uint8_t* packet, size_t length) {
    if (length == 0) return;
    if (m_settings.recordingSilenceMs != 0) {
        // With end-of-recording on, a channel of the base's parity is RTP and refreshes the media
        // time, and the other is RTCP and is scanned for BYE; with base 0, channel 0 is RTP and 1
        // is RTCP.
        if ((channel - m_channelBase) % 2 == 0) m_lastMedia = Clock::now();
        else if (HoldsBye(packet, static_cast<guint>(length))) m_byeSeen = true;
    }
    // m_packet is reused: resizing to 0 keeps its capacity, so steady traffic does not reallocate.
    m_packet.resize(0);
    m_packet.putBuffer(packet, length);
    // Channels are rebased, so the media buffer sees 0 for RTP and 1 for RTCP whatever pair the
    // server chose.
    m_media.Deliver(m_packet, static_cast<int32_t>(channel) - m_channelBase);
}

// Handles interleaved data the library read itself: on TLS or tunnelled connections, or when it
// came while text was being read.
void RtspSessionLoop::DeliverData(GstRTSPMessage& message) {
    guint8 channel = 0;
    if (gst_rtsp_message_parse_data(&message, &channel) != GST_RTSP_OK) return;
    guint8* data = nullptr;
    guint size = 0;
    if (gst_rtsp_message_get_body(&message, &data, &size) != GST_RTSP_OK || data == nullptr || size == 0) return;
    --size;  // the connection terminates every body it reads with a 0 it counts in
    DeliverPacket(channel, data, size);
}

// Reads messages until the response carrying cseq arrives. Data is delivered in the meantime,
// while other responses and server requests are skipped. The message is cleared before each read,
// so headers of a skipped message cannot linger into the next.
bool RtspSessionLoop::AwaitAnswer(int32_t cseq, GstRTSPMessage& answer, Clock::time_point deadline) {
    for (;;) {
        gst_rtsp_message_unset(&answer);
        gst_rtsp_message_init(&answer);
        if (!ReceiveOne(answer, deadline)) return false;
        switch (gst_rtsp_message_get_type(&answer)) {
            case GST_RTSP_MESSAGE_DATA:
                DeliverData(answer);
                continue;
            case GST_RTSP_MESSAGE_RESPONSE: {
                const char* seq = Header(answer, GST_RTSP_HDR_CSEQ);
                // Matched by CSeq; a response without a CSeq header never matches.
                if (seq != nullptr && std::atoi(seq) == cseq) return true;
                continue;  // a late answer to an earlier request
            }
            default:
                continue;  // requests of the server are not served
        }
    }
}

// Gives the connection credentials for a retry, taken from WWW-Authenticate. There is no retry
// without a user, and none once m_authTries has counted two answered challenges.
bool RtspSessionLoop::Answer401(const GstRTSPMessage& answer) {
    if (m_settings.user.empty() || m_authTries >= 2) return false;
    GstRTSPAuthCredential** credentials =
        gst_rtsp_message_parse_auth_credentials(const_cast<GstRTSPMessage*>(&answer), GST_RTSP_HDR_WWW_AUTHENTICATE);
    if (credentials == nullptr) return false;
    const GstRTSPAuthCredential* digest = nullptr;
    bool basic = false;
    for (GstRTSPAuthCredential** c = credentials; *c != nullptr; ++c) {
        // The first Digest challenge is kept; Basic is only noted as a fallback.
        if ((*c)->scheme == GST_RTSP_AUTH_DIGEST && digest == nullptr) digest = *c;
        if ((*c)->scheme == GST_RTSP_AUTH_BASIC) basic = true;
    }
    bool answered = false;
    // Old parameters are cleared, so a new nonce replaces the previous one.
    gst_rtsp_connection_clear_auth_params(m_connection);
    if (digest != nullptr) {
        // Digest whenever offered: the password itself never crosses the wire.
        for (GstRTSPAuthParam** p = digest->params; p != nullptr && *p != nullptr; ++p)
            gst_rtsp_connection_set_auth_param(m_connection, (*p)->name, (*p)->value);
        answered = gst_rtsp_connection_set_auth(m_connection, GST_RTSP_AUTH_DIGEST, m_settings.user.c_str(),
                                                m_settings.password.c_str()) == GST_RTSP_OK;
    } else if (basic) {
        answered = gst_rtsp_connection_set_auth(m_connection, GST_RTSP_AUTH_BASIC, m_settings.user.c_str(),
                                                m_settings.password.c_str()) == GST_RTSP_OK;
    }
    gst_rtsp_auth_credentials_free(credentials);
    // Only an answered challenge counts toward the limit; a false return makes Transact hand the
    // 401 to its caller.
    if (answered) ++m_authTries;
    return answered;
}

// Sends one request and waits for its answer, sending again after a 401 whose challenge Answer401
// answered. Each attempt carries a new CSeq, the session id once known, and the extra headers. An
// answerMs of 0 means the session's default, which bounds both the send and the wait for the
// answer. True means some answer came, whatever its status; callers check the status.
bool RtspSessionLoop::Transact(GstRTSPMethod method, const std::string& uri, GstRTSPMessage& answer,
                               const Headers& headers, uint32_t answerMs) {
    const uint32_t waitMs = answerMs ? answerMs : m_settings.answerMs;
    for (;;) {
        Message request;
        if (gst_rtsp_message_init_request(&request.m, method, uri.c_str()) != GST_RTSP_OK) return false;
        // A new number per attempt, so a late answer to the first attempt is skipped after a
        // resend.
        const int32_t cseq = ++m_cseq;
        gst_rtsp_message_add_header(&request.m, GST_RTSP_HDR_CSEQ, std::to_string(cseq).c_str());
        gst_rtsp_message_add_header(&request.m, GST_RTSP_HDR_USER_AGENT, "Quenbry");
        if (!m_sessionId.empty()) gst_rtsp_message_add_header(&request.m, GST_RTSP_HDR_SESSION, m_sessionId.c_str());
        for (const auto& [name, value] : headers) gst_rtsp_message_add_header_by_name(&request.m, name, value.c_str());
        // The deadline is set before sending, so time spent sending counts against the answer
        // wait.
        const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        if (const GstRTSPResult r =
                gst_rtsp_connection_send_usec(m_connection, &request.m, static_cast<gint64>(waitMs) * 1000);
            r != GST_RTSP_OK)
            return FailReceive(r);
        // Serve times keep-alives from this moment.
        m_lastRequest = Clock::now();
        if (!AwaitAnswer(cseq, answer, deadline)) return false;
        // The loop repeats only for a 401 whose challenge was answered.
        if (Status(answer) != GST_RTSP_STS_UNAUTHORIZED || !Answer401(answer)) return true;
    }
}

// TLS and HTTP go through the library's own connect; plain TCP is connected here so that its
// socket can be read directly for interleaved data.
bool RtspSessionLoop::Connect() {
    // TLS and HTTP tunnels stay with the library's own connect.
    if (m_url->transports & (GST_RTSP_LOWER_TRANS_TLS | GST_RTSP_LOWER_TRANS_HTTP)) {
        if (gst_rtsp_connection_create(m_url, &m_connection) != GST_RTSP_OK) return Fail("unusable URL");
        const GstRTSPResult r =
            gst_rtsp_connection_connect_usec(m_connection, static_cast<gint64>(m_settings.connectMs) * 1000);
        if (r == GST_RTSP_OK) return true;
        return Fail(r == GST_RTSP_ETIMEOUT ? "time-out" : "the server cannot be reached");
    }
    guint16 port = 0;
    if (m_url->host == nullptr || gst_rtsp_url_get_port(m_url, &port) != GST_RTSP_OK) return Fail("unusable URL");
    const TcpConnection tcp = ConnectTcp(m_url->host, port, m_settings.connectMs, m_wakeFd);
    if (tcp.fd < 0) return Fail("the server cannot be reached");
    GSocket* socket = g_socket_new_from_fd(tcp.fd, nullptr);
    // The descriptor is closed here only when no GSocket took it over.
    if (socket == nullptr) {
        ::close(tcp.fd);
        return Fail("the server cannot be reached");
    }
    const GstRTSPResult created =
        gst_rtsp_connection_create_from_socket(socket, tcp.address.c_str(), port, nullptr, &m_connection);
    g_object_unref(socket);  // the connection holds it now
    // True only on this plain-TCP path; it lets PullInterleaved read the socket directly.
    m_plainSocket = created == GST_RTSP_OK;
    return m_plainSocket || Fail("the server cannot be reached");
}

// Runs OPTIONS, DESCRIBE and SETUP in that order, each of which must succeed; a Stop that came
// during the connect ends it before any request.
bool RtspSessionLoop::SetUp() {
    if (!Connect()) return false;
    if (m_stopping) return false;

    Message answer;
    if (!Transact(GST_RTSP_OPTIONS, m_requestUri, answer.m)) return false;
    // Only a 401 fails at OPTIONS; other refusals still go on to DESCRIBE.
    if (Status(answer.m) == GST_RTSP_STS_UNAUTHORIZED) return Fail(RefusalCause(Status(answer.m)));
    // When Public lists GET_PARAMETER, that method becomes the keep-alive; otherwise OPTIONS is
    // used.
    if (const char* methods = Header(answer.m, GST_RTSP_HDR_PUBLIC)) m_getParameter = std::strstr(methods, "GET_PARAMETER");

    if (!Transact(GST_RTSP_DESCRIBE, m_requestUri, answer.m, {{"Accept", "application/sdp"}})) return false;
    if (Status(answer.m) != GST_RTSP_STS_OK) return Fail(RefusalCause(Status(answer.m)));
    guint8* body = nullptr;
    guint size = 0;
    if (gst_rtsp_message_get_body(&answer.m, &body, &size) != GST_RTSP_OK || body == nullptr)
        return Fail("no session description");
    std::string sdp(reinterpret_cast<const char*>(body), size);
    std::string base = m_requestUri;
    // Content-Base, when sent, becomes the base for the control URI and for every later session
    // request.
    if (const char* contentBase = Header(answer.m, GST_RTSP_HDR_CONTENT_BASE)) base = contentBase;
    SdpVideoTrack track;
    // Only the H.264 video track is set up; other tracks in the description are left out.
    if (!FindH264Track(sdp, track)) return Fail("no H.264 video in the session description");
    m_controlUri = ResolveControl(base, track.control);
    // From here PLAY, PAUSE, keep-alives and TEARDOWN use the base (aggregate) URI.
    m_requestUri = base;

    if (!Transact(GST_RTSP_SETUP, m_controlUri, answer.m,
                  {{"Transport", "RTP/AVP/TCP;unicast;interleaved=0-1"}}))
        return false;
    if (Status(answer.m) != GST_RTSP_STS_OK) return Fail(RefusalCause(Status(answer.m)));
    const char* session = Header(answer.m, GST_RTSP_HDR_SESSION);
    if (session == nullptr) return Fail("no session in the SETUP answer");
    std::string id(session);
    // "abc;timeout=60" gives id "abc" and a 60 s timeout; a missing or non-positive timeout keeps
    // the default.
    if (const size_t semicolon = id.find(';'); semicolon != std::string::npos) {
        if (const char* t = std::strstr(session + semicolon, "timeout=")) {
            const int timeout = std::atoi(t + 8);
            if (timeout > 0) m_sessionTimeoutS = static_cast<uint32_t>(timeout);
        }
        id.resize(semicolon);
    }
    m_sessionId = id;
    if (const char* transportText = Header(answer.m, GST_RTSP_HDR_TRANSPORT)) {
        GstRTSPTransport* transport = nullptr;
        if (gst_rtsp_transport_new(&transport) == GST_RTSP_OK) {
            // A negative minimum means the answer gave no interleaved range, and the base stays as
            // it was.
            if (gst_rtsp_transport_parse(transportText, transport) == GST_RTSP_OK && transport->interleaved.min >= 0)
                m_channelBase = transport->interleaved.min;
            gst_rtsp_transport_free(transport);
        }
    }
    // The description is stored before m_sdpReady is set.
    m_sdp = std::move(sdp);
    m_sdpReady = true;
    m_setUp = true;
    return true;
}

// False when a command shows the session is gone.
bool RtspSessionLoop::RunCommands() {
    for (;;) {
        // Each command is taken under the lock and run without it, so Command never waits on the
        // network.
        RtspCommand command;
        {
            std::lock_guard lock(m_mutex);
            if (m_commands.empty()) return true;
            command = std::move(m_commands.front());
            m_commands.pop_front();
        }
        Message answer;
        if (command.kind == RtspCommand::kPlay) {
            Headers headers;
            // Empty texts add no header: speed 1 sends no Scale.
            if (!command.range.empty()) headers.emplace_back("Range", command.range);
            if (!command.scale.empty()) headers.emplace_back("Scale", command.scale);
            if (!Transact(GST_RTSP_PLAY, m_requestUri, answer.m, headers)) return false;
            if (Status(answer.m) != GST_RTSP_STS_OK) return Fail("PLAY: " + RefusalCause(Status(answer.m)));
            m_playing = true;
            // Silence is timed from the PLAY answer, so a slow first packet is not taken for the
            // end of a recording.
            m_lastMedia = Clock::now();
            Post(MSG_RTSP_PLAY_READY);
        } else {
            if (!Transact(GST_RTSP_PAUSE, m_requestUri, answer.m)) return false;
            // A refused PAUSE is only logged; no message is posted and m_playing stays as it was.
            if (Status(answer.m) == GST_RTSP_STS_OK) {
                m_playing = false;
                Post(MSG_RTSP_PAUSE_READY);
            } else {
                Grenlow::logWarn("rtsp: PAUSE refused (%d)", static_cast<int>(Status(answer.m)));
            }
        }
    }
}

// True when a recorded file is over: the server said BYE, or sent no media for the silence
// interval while playing (a server may keep the connection open after the file).
bool RtspSessionLoop::RecordingOver() {
    if (m_settings.recordingSilenceMs == 0) return false;
    // !Fail records the cause and returns true.
    if (m_byeSeen) return !Fail("the recording ended (RTCP BYE)");
    if (m_playing && Clock::now() >= m_lastMedia + std::chrono::milliseconds(m_settings.recordingSilenceMs))
        return !Fail("the recording ended (no media for " + std::to_string(m_settings.recordingSilenceMs) + " ms)");
    return false;
}

bool RtspSessionLoop::Serve() {
    // Half the session timeout, at least 500 ms: a 60 s timeout sends a keep-alive 30 s after the
    // last request.
    const auto interval = std::chrono::milliseconds(std::max<uint32_t>(500, m_sessionTimeoutS * 1000 / 2));
    const auto silence = std::chrono::milliseconds(m_settings.recordingSilenceMs);
    Message message;
    for (;;) {
        if (m_stopping) return true;
        if (!RunCommands() || RecordingOver()) return false;
        const auto now = Clock::now();
        // Without keep-alive the deadline lies an hour ahead, the longest WaitReadable waits at a
        // time.
        const auto keepAliveAt = m_settings.keepAlive ? m_lastRequest + interval : now + std::chrono::hours(1);
        if (m_settings.keepAlive && now >= keepAliveAt) {
            // The answer wait is kept within the session's life so a silent server is noticed in time.
            const uint32_t wait = std::min<uint32_t>(m_settings.answerMs, m_sessionTimeoutS * 1000);
            if (!Transact(m_getParameter ? GST_RTSP_GET_PARAMETER : GST_RTSP_OPTIONS, m_requestUri, message.m, {}, wait))
                return m_stopping.load();
            // 454 means the server no longer knows the session.
            if (Status(message.m) == GST_RTSP_STS_SESSION_NOT_FOUND) return Fail("the server forgot the session");
            // Back to the top, so commands and end checks run before the next wait.
            continue;
        }
        auto deadline = keepAliveAt;
        // The earlier of the keep-alive time and the silence limit, so RecordingOver runs in time.
        if (m_playing && silence.count() != 0) deadline = std::min(deadline, m_lastMedia + silence);
        switch (WaitReadable(deadline)) {
            case Wait::kWoken:
            case Wait::kTimedOut:
                continue;
            case Wait::kFailed:
                return Fail("connection lost");
            case Wait::kReadable:
                break;
        }
        switch (PullInterleaved()) {
            case Pull::kData:
                continue;
            case Pull::kClosed:
                // Closure counts as an orderly end only during a stop.
                return m_stopping.load();
            case Pull::kText:
                break;
        }
        message.Reset();
        const gint64 us = static_cast<gint64>(m_settings.answerMs) * 1000;
        if (const GstRTSPResult r = gst_rtsp_connection_receive_usec(m_connection, &message.m, us); r != GST_RTSP_OK)
            return m_stopping.load() || FailReceive(r);
        // Messages other than data, such as server requests or stray responses, are dropped.
        if (gst_rtsp_message_get_type(&message.m) == GST_RTSP_MESSAGE_DATA) DeliverData(message.m);
    }
}

// Sent on the session thread, only after a completed set-up and before Run closes the connection;
// no answer is read.
void RtspSessionLoop::TearDown() {
    if (!m_setUp || m_connection == nullptr) return;
    // Cleared first, so the request goes out at most once.
    m_setUp = false;
    Message request;
    if (gst_rtsp_message_init_request(&request.m, GST_RTSP_TEARDOWN, m_requestUri.c_str()) != GST_RTSP_OK) return;
    gst_rtsp_message_add_header(&request.m, GST_RTSP_HDR_CSEQ, std::to_string(++m_cseq).c_str());
    gst_rtsp_message_add_header(&request.m, GST_RTSP_HDR_SESSION, m_sessionId.c_str());
    // Best effort: the server expires the session anyway.
    gst_rtsp_connection_send_usec(m_connection, &request.m, static_cast<gint64>(kTeardownWaitMs) * 1000);
}

}  // namespace Tornil::Flumetsvr
