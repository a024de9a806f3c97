// The steps of a device login, without any I/O: the caller feeds it the device's answers (or
// the news that none came in time) and gets back what to do next: a packet to send and the
// answer id to wait for, a redirect to the port the legacy probe named, or the outcome. The
// blocking login, the stepwise login and the reconnection all drive this one machine; each
// keeps only its own way of sending, waiting and reporting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "global/LoginDigestContext.h"
#include "global/ReqGlobalLogin.h"

// Why a login ended without success.
enum class LoginFailure : int32_t {
    None = 0,
    PacketNotBuilt,   // the current stage's packet could not be written
    NoAnswer,         // no answer in time
    UnreadableAnswer, // the answer could not be read
    ProbeRefused,     // the probe reply named no port
    Refused,          // the device refused the login: see LoginStep::loginError
    DigestNotAsked,   // a stepwise login's first stage did not ask for the digest login
};

struct LoginStep {
    enum Kind { Send, Redirect, LoggedIn, Failed };
    Kind kind = Failed;
    std::vector<char> packet;  // Send: the whole packet
    uint32_t answerId = 0;     // Send: the id the answer will carry (the stage)
    uint32_t port = 0;         // Redirect: connect here, then call Reconnected
    LoginFailure failure = LoginFailure::None;
    int32_t loginError = 0;    // Refused: the device's login failure number
    LoginStage stage = kLoginStageProbe;  // Failed: the stage that failed
};

struct LoginMachineSetup {
    // None: not given (no stage packet can then be written).
    std::optional<std::string> userName;
    std::optional<std::string> password;
    bool probe = false;          // ask the legacy probe first and follow its redirect
    // The stepwise logins expect the device to ask for the digest login in the first stage; the
    // blocking login also accepts a first stage that already logs in.
    bool requireDigest = false;
    uint32_t stochasticId = 0;   // seconds since 1970 for the first stage, or 0
};

class CLoginMachine {
public:
    explicit CLoginMachine(LoginMachineSetup setup);

    // The first packet (the probe, or the first stage) for a connection whose own address is
    // `localAddress` (may be empty).
    LoginStep Start(const std::string& localAddress);
    // After a Redirect: the first stage on the new connection.
    LoginStep Reconnected(const std::string& localAddress);
    // The answer to the packet last sent.
    LoginStep Answer(const char* data, uint32_t length);
    // No answer came in time.
    LoginStep NoAnswer();

    // The stage whose answer is awaited.
    LoginStage Stage() const { return m_stage; }
    // Valid once the first stage has been answered.
    uint32_t SessionId() const { return m_sessionId; }
    const LoginDigestContext& Challenge() const { return m_challenge; }

private:
    LoginStep SendStage(LoginStage stage);
    LoginStep Fail(LoginFailure why, int32_t loginError = 0) const;

    LoginMachineSetup m_setup;
    std::string m_localAddress;
    LoginStage m_stage = kLoginStageProbe;
    bool m_finished = false;
    uint32_t m_sessionId = 0;
    LoginDigestContext m_challenge{};
};

// The failure number and last error the blocking login reports for a failed step (last error 0:
// none stored).
struct LoginFailureReport {
    int32_t number;
    int32_t lastError;
};
LoginFailureReport BlockingLoginReport(const LoginStep& step);
