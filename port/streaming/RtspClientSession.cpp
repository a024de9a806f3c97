/*
 * Backs the client session's public calls. The setters only store values in fields. Start copies
 * them into RtspSessionSettings and gives them, with a reference to the media buffer, to a new
 * RtspSessionLoop that runs its own thread, so settings changed afterwards do not reach it. Play
 * and Pause queue commands on that loop, and Dispose stops it, which joins its thread, before the
 * object deletes itself.
 */
#include "streaming/RtspClientSession.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "RtspSessionLoop.h"

namespace Tornil::Flumetsvr {
namespace {

std::string Speed(float speed) {
    // Zero, NaN and 1 give an empty text, which sends no Scale header; 2 gives "2.000" and -1
    // gives "-1.000".
    if (!(speed > 0 || speed < 0) || speed == 1.0f) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(speed));
    return text;
}

std::string ClockText(const UtcTime& t) {
    char text[32];
    // Compact UTC form, every field zero-padded, with T between date and time and a closing Z.
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

}  // namespace

CRtspClientSession* CRtspClientSession::Create() { return new (std::nothrow) CRtspClientSession(); }

CRtspClientSession::CRtspClientSession() = default;
CRtspClientSession::~CRtspClientSession() = default;

void CRtspClientSession::SetAuthInfo(const char* user, const char* password) {
    m_user = user ? user : "";
    m_password = password ? password : "";
}

void CRtspClientSession::SetKeepAlive(int32_t on) { m_keepAlive = on != 0; }

void CRtspClientSession::SetTimeouts(uint32_t connectMs, uint32_t answerMs) {
    // Zero keeps the current value.
    if (connectMs > 0) m_connectMs = connectMs;
    if (answerMs > 0) m_answerMs = answerMs;
}

void CRtspClientSession::SetEndOfRecording(uint32_t silenceMs) { m_recordingSilenceMs = silenceMs; }

int32_t CRtspClientSession::Start(const char* url, int32_t handlerId, int32_t /*protocol: always TCP*/) {
    // A second Start while a loop exists is refused.
    if (url == nullptr || m_loop) return -1;
    RtspSessionSettings settings{url,        m_user,    m_password,          m_keepAlive, m_connectMs,
                                 m_answerMs, handlerId, m_recordingSilenceMs};
    auto loop = std::make_unique<RtspSessionLoop>(std::move(settings), m_mediaBuffer);
    // On failure the new loop is destroyed here and m_loop stays empty, so Start may be called
    // again.
    if (!loop->Start()) return -1;
    m_loop = std::move(loop);
    return 0;
}

const char* CRtspClientSession::GetSdpInfo() const { return m_loop ? m_loop->Sdp() : nullptr; }

int32_t CRtspClientSession::Play(float start, float end, float speed, bool) {
    if (!m_loop) return -1;
    char range[64];
    // When end is not after start the range is open: start 10 and end 0 give "npt=10.000-".
    if (end > start) std::snprintf(range, sizeof range, "npt=%.3f-%.3f", double(start), double(end));
    else std::snprintf(range, sizeof range, "npt=%.3f-", double(start));
    m_loop->Command({RtspCommand::kPlay, range, Speed(speed)});
    return 0;
}

int32_t CRtspClientSession::Play(const UtcTime* from, const UtcTime* to, float speed, bool) {
    if (!m_loop) return -1;
    std::string range;
    // Without from the range is empty and PLAY carries no Range header; without to the clock range
    // is open-ended.
    if (from != nullptr) range = "clock=" + ClockText(*from) + "-" + (to ? ClockText(*to) : std::string());
    m_loop->Command({RtspCommand::kPlay, range, Speed(speed)});
    return 0;
}

int32_t CRtspClientSession::Pause() {
    if (!m_loop) return -1;
    m_loop->Command({RtspCommand::kPause, {}, {}});
    return 0;
}

void CRtspClientSession::Dispose() {
    if (m_loop) m_loop->Stop();
    m_loop.reset();
    // The object must have come from Create; nothing may touch it after this line.
    delete this;
}

}  // namespace Tornil::Flumetsvr
