/*
 * Turns each stage of a device login into a packet and each answer into the next step, with no I/O
 * of its own. Start or Reconnected stores the connection's own address and builds the first packet
 * through SendStage. Answer parses the reply for m_stage and then builds the second stage's
 * packet, asks for a redirect, or ends in LoggedIn or Failed. Every Failed step comes with
 * m_finished set, and BlockingLoginReport turns such a step into the blocking login's failure
 * number and last error.
 */
#include "login/LoginMachine.h"

#include <utility>

#include "quenbry/quenbry.h"

CLoginMachine::CLoginMachine(LoginMachineSetup setup) : m_setup(std::move(setup)) {}

// Records m_stage as the stage that failed; the callers set m_finished themselves before calling
// it.
LoginStep CLoginMachine::Fail(LoginFailure why, int32_t loginError) const {
    LoginStep step;
    step.stage = m_stage;
    step.kind = LoginStep::Failed;
    step.failure = why;
    step.loginError = loginError;
    return step;
}

LoginStep CLoginMachine::SendStage(LoginStage stage) {
    m_stage = stage;
    GlobalLoginParam param{};
    param.localAddress = m_localAddress.c_str();
    param.userName = m_setup.userName ? m_setup.userName->c_str() : nullptr;
    param.password = m_setup.password ? m_setup.password->c_str() : nullptr;
    param.stage = stage;
    param.stochasticId = m_setup.stochasticId;
    // Only the second stage carries the session id and challenge kept from the first stage's
    // answer; the other stages leave them as the value-initialized record has them.
    if (stage == kLoginStageSecond) {
        param.challenge = m_challenge;
        param.sessionId = m_sessionId;
    }
    CReqGlobalLogin request;
    request.SetParams(param);
    uint32_t length = 0;
    const auto packet = request.EncodePacket(length);
    if (!packet) {
        m_finished = true;
        return Fail(LoginFailure::PacketNotBuilt);
    }
    LoginStep step;
    step.kind = LoginStep::Send;
    step.packet.assign(packet.get(), packet.get() + length);
    // The answer id is the stage number, so the receiver keeps only the reply to this stage.
    step.answerId = static_cast<uint32_t>(stage);
    return step;
}

LoginStep CLoginMachine::Start(const std::string& localAddress) {
    m_localAddress = localAddress;
    m_finished = false;
    return SendStage(m_setup.probe ? kLoginStageProbe : kLoginStageFirst);
}

// m_finished is not reset here: a Redirect leaves it false, so the new connection's first stage is
// answered normally.
LoginStep CLoginMachine::Reconnected(const std::string& localAddress) {
    m_localAddress = localAddress;
    return SendStage(kLoginStageFirst);
}

LoginStep CLoginMachine::NoAnswer() {
    m_finished = true;
    return Fail(LoginFailure::NoAnswer);
}

LoginStep CLoginMachine::Answer(const char* data, uint32_t length) {
    // An answer after the end (or before any start) changes nothing.
    if (m_finished) return Fail(LoginFailure::UnreadableAnswer);
    CReqGlobalLogin request;
    GlobalLoginParam param{};
    param.stage = m_stage;
    request.SetParams(param);
    if (!data || request.Parse(data, length) < 0) {
        m_finished = true;
        return Fail(LoginFailure::UnreadableAnswer);
    }
    const GlobalLoginResult& result = request.Result();

    // A probe answer either refuses (result flag 0) or names the port to redirect to; m_stage
    // stays at the probe until Reconnected moves it to the first stage.
    if (m_stage == kLoginStageProbe) {
        if (result.resultFlag == 0) {
            m_finished = true;
            return Fail(LoginFailure::ProbeRefused);
        }
        LoginStep step;
        step.kind = LoginStep::Redirect;
        step.port = result.probePort;
        return step;
    }

    if (m_stage == kLoginStageFirst) {
        const bool digestAsked = result.resultFlag == 0 && result.loginError == kLoginErrorNeedDigest;
        if (digestAsked) {
            m_sessionId = result.sessionId;
            m_challenge = result.challenge;
            return SendStage(kLoginStageSecond);
        }
        m_finished = true;
        // A stepwise login fails here even when the device logged in at once, and the answer's
        // login error is carried along.
        if (m_setup.requireDigest) return Fail(LoginFailure::DigestNotAsked, result.loginError);
        if (result.resultFlag != 1) return Fail(LoginFailure::Refused, result.loginError);
        m_sessionId = result.sessionId;
        m_challenge = result.challenge;
        LoginStep step;
        step.kind = LoginStep::LoggedIn;
        return step;
    }

    m_finished = true;
    if (result.resultFlag != 1) return Fail(LoginFailure::Refused, result.loginError);
    LoginStep step;
    step.kind = LoginStep::LoggedIn;
    return step;
}

LoginFailureReport BlockingLoginReport(const LoginStep& step) {
    switch (step.failure) {
    case LoginFailure::PacketNotBuilt:
        // A stage packet that cannot be written is never answered: it ends as a wait in vain.
        if (step.stage == kLoginStageProbe) return {QB_LOGIN_ERROR_CREATE_FAILED, QB_ERROR_CREATE_FAILED};
        return {QB_LOGIN_ERROR_NO_ANSWER, QB_ERROR_LOGIN_TIMEOUT};
    case LoginFailure::NoAnswer:
        return {QB_LOGIN_ERROR_NO_ANSWER, QB_ERROR_LOGIN_TIMEOUT};
    case LoginFailure::UnreadableAnswer:
        return {QB_LOGIN_ERROR_INVALID_ANSWER, QB_ERROR_INVALID_ANSWER};
    case LoginFailure::ProbeRefused:
        return {QB_LOGIN_ERROR_PROBE_REFUSED, QB_ERROR_LOGIN_PROBE_REFUSED};
    case LoginFailure::Refused:
    case LoginFailure::DigestNotAsked:
        return {step.loginError, 0};
    case LoginFailure::None:
        break;
    }
    return {0, 0};
}
