// "global.login" in its three stages: 0 the legacy probe (a bare 32-byte packet), 1 the first
// login request that fetches the challenge, 2 the digest login. The class builds whole packets,
// because the login steps send them on the connection themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "global/LoginDigestContext.h"
#include "core/ReqBase.h"

enum LoginStage : int32_t { kLoginStageProbe = 0, kLoginStageFirst = 1, kLoginStageSecond = 2 };

constexpr uint32_t kLoginProbeLength = 32;
constexpr uint8_t kLoginProbeFirstByte = 0xA0;
constexpr uint8_t kLoginProbeReplyFirstByte = 0xB0;

struct GlobalLoginParam {
    const char* localAddress;  // the connection's own dotted IPv4 address; may be null
    const char* userName;
    const char* password;
    int32_t stage;             // LoginStage
    LoginDigestContext challenge;  // from the first stage's answer (stage 2)
    uint32_t sessionId;        // stage 2
    uint32_t requestId;        // kept for callers; no message carries it
    uint32_t stochasticId;     // seconds since 1970 (stage 1)
};

struct GlobalLoginResult {
    uint32_t resultFlag;     // 1: "result" was true (stage 0: the probe reply named a port)
    int32_t loginError;      // LoginErrorNumber of the device's error code
    LoginDigestContext challenge;  // stage 1
    uint32_t sessionId;
    char authorization[64];  // stage 1; kept, not used
    char mac[16];            // stage 1, at most 12 characters; kept, not used
    uint32_t probePort;      // from the probe reply
};

static_assert(sizeof(GlobalLoginResult) == 384);
static_assert(offsetof(GlobalLoginResult, sessionId) == 296);
static_assert(offsetof(GlobalLoginResult, probePort) == 380);

// The login error number of a device error code; -1 for a code the table does not hold.
int32_t LoginErrorNumber(uint32_t deviceErrorCode);
// The device demands the digest login: the expected answer to the first stage.
constexpr int32_t kLoginErrorNeedDigest = 12;

// True when a probe reply names a port; the port is then stored. Needs 32 bytes.
bool ReadLoginProbeReply(const uint8_t* reply, size_t length, uint32_t& port);

class CReqGlobalLogin : public CReqBase {
public:
    CReqGlobalLogin();

    void SetParams(const GlobalLoginParam& param) { m_param = param; }
    const GlobalLoginResult& Result() const { return m_result; }

    // The whole packet for the current stage, or none (no user name or password, an unknown
    // authority type, no memory).
    std::unique_ptr<char[]> EncodePacket(uint32_t& length);
    std::unique_ptr<char[]> Encode(uint32_t& length) override { return EncodePacket(length); }
    // 0 when the answer was read into Result(), -1 when it could not be read.
    int32_t Parse(const char* text, uint32_t length) override;

private:
    GlobalLoginParam m_param{};
    GlobalLoginResult m_result{};
};
