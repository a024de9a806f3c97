/*
 * Builds and reads the three stages of the login exchange, choosing by m_param.stage, so SetParams
 * must come before both EncodePacket and Parse. Stage 0 is a bare fixed-length binary probe;
 * stages 1 and 2 are JSON bodies wrapped by BuildTnipPacket. Stage 1 sends an empty password, and
 * when the device refuses it Parse copies the challenge texts into Result(). The caller then
 * passes that challenge and the answer's session id back in the parameters for stage 2, which
 * sends the digest made by MakeLoginPassword.
 */
#include "global/ReqGlobalLogin.h"

#include <cstring>
#include <new>
#include <string>

#include "JsonRead.h"
#include "JsonString.h"
#include "global/LoginPassword.h"
#include "core/ReqBodyWriter.h"
#include "wire/TnipPacket.h"
#include "VersionedCopy.h"

namespace {

constexpr const char* kLoginMethod = "global.login";
constexpr const char* kClientType = "Tornil3.0-RPC";

// A challenge text is a fixed array that a caller may have filled to the brim.
template <size_t N>
std::string ArrayText(const char (&text)[N]) {
    // strnlen stops at N, so an array without a terminator still yields at most N characters.
    return std::string(text, strnlen(text, N));
}

// Copies a member of the answer's params when it is present, cut to the array's length - 1.
template <size_t N>
void CopyPresentText(const Json::Value& params, const char* key, char (&target)[N]) {
    const Json::Value& member = JsonMember(params, key);
    if (member.isNull()) return;
    const std::string text = JsonReadString(member);
    // The source size passed counts the terminating zero as well.
    CopyRecordText(target, N, text.c_str(), text.size() + 1);
}

}  // namespace

// The base gets no method name; kLoginMethod is written into the body directly.
CReqGlobalLogin::CReqGlobalLogin() : CReqBase(nullptr) {}

std::unique_ptr<char[]> CReqGlobalLogin::EncodePacket(uint32_t& length) {
    // Zeroed first so every failing return leaves the length 0.
    length = 0;
    if (m_param.stage == kLoginStageProbe) {
        // The () zero-fills every byte, one more than is sent, so each probe byte not set below is
        // 0.
        std::unique_ptr<char[]> probe(new (std::nothrow) char[kLoginProbeLength + 1]());
        if (!probe) return nullptr;
        probe[0] = static_cast<char>(kLoginProbeFirstByte);
        probe[24] = 5;
        length = kLoginProbeLength;
        return probe;
    }
    // Any stage other than 0, 1 or 2 gives no packet.
    if (m_param.stage != kLoginStageFirst && m_param.stage != kLoginStageSecond) return nullptr;
    if (!m_param.userName || !m_param.password) return nullptr;

    Json::Value root;
    root["method"] = kLoginMethod;
    Json::Value& params = root["params"];
    params["userName"] = m_param.userName;
    params["clientType"] = kClientType;
    // A null local address is sent as an empty text.
    params["ipAddr"] = m_param.localAddress ? m_param.localAddress : "";
    uint32_t sessionId = 0;
    if (m_param.stage == kLoginStageFirst) {
        params["stochasticId"] = Json::Value(Json::UInt(m_param.stochasticId));
        params["password"] = "";
        root["id"] = Json::Value(Json::UInt(1));
    } else {
        // The authority type from the challenge picks the digest; if MakeLoginPassword fails, no
        // packet is built.
        const std::string authorityType = ArrayText(m_param.challenge.encryption);
        std::string password;
        if (!MakeLoginPassword(authorityType.c_str(), m_param.userName, m_param.password,
                               ArrayText(m_param.challenge.realm).c_str(), ArrayText(m_param.challenge.random).c_str(),
                               password)) {
            return nullptr;
        }
        params["password"] = password;
        params["authorityType"] = authorityType;
        root["session"] = Json::Value(Json::UInt(m_param.sessionId));
        root["id"] = Json::Value(Json::UInt(2));
        sessionId = m_param.sessionId;
    }
    // The stage number fills the place the logout gives its request id, so it equals the body's
    // "id" of 1 or 2; stage 1 goes with session 0.
    return BuildTnipPacket(sessionId, static_cast<uint32_t>(m_param.stage), WriteReqBody(root), length);
}

int32_t CReqGlobalLogin::Parse(const char* text, uint32_t length) {
    if (!text) return -1;
    if (m_param.stage == kLoginStageProbe) {
        const auto* reply = reinterpret_cast<const uint8_t*>(text);
        // A reply shorter than the probe or with another first byte is refused and leaves the
        // result as it was.
        if (length < kLoginProbeLength || reply[0] != kLoginProbeReplyFirstByte) return -1;
        uint32_t port = 0;
        m_result.resultFlag = ReadLoginProbeReply(reply, length, port) ? 1 : 0;
        // probePort is written only when the reply names a port; otherwise it keeps its earlier
        // value.
        if (m_result.resultFlag) m_result.probePort = port;
        return 0;
    }

    // The answer is zero-terminated text; never read past the bytes the caller has.
    Json::Value root;
    if (!ReadJson(text, strnlen(text, length), root)) return -1;
    m_result.resultFlag = JsonReadBool(JsonMember(root, "result")) ? 1 : 0;
    m_result.sessionId = JsonReadUInt32(JsonMember(root, "session"));

    // The challenge is taken only from a refused first stage, the answer the digest login needs; a
    // successful first stage or a stage 2 answer leaves the earlier challenge fields untouched.
    if (m_param.stage == kLoginStageFirst && m_result.resultFlag == 0) {
        const Json::Value& params = JsonMember(root, "params");
        CopyPresentText(params, "random", m_result.challenge.random);
        CopyPresentText(params, "encryption", m_result.challenge.encryption);
        CopyPresentText(params, "realm", m_result.challenge.realm);
        CopyPresentText(params, "authorization", m_result.authorization);
        // The adapter address keeps at most 12 characters, and only a JSON text counts.
        const Json::Value& mac = JsonMember(params, "mac");
        if (!mac.isNull()) GetJsonString(mac, m_result.mac, 13, true);
    }

    const Json::Value& code = JsonMember(JsonMember(root, "error"), "code");
    // A missing "error"."code" gives -1, the same value as a code LoginErrorNumber does not know.
    m_result.loginError = code.isNull() ? -1 : LoginErrorNumber(JsonReadUInt32(code));
    return 0;
}
