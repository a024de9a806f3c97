// The login machine over scripted answers: every stage, every way a stage fails, the failure
// numbers the blocking login reports for them, and the legacy probe's redirect.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "login/LoginMachine.h"
#include "quenbry/quenbry.h"
#include "wire/TNIPHeader.h"

namespace {

// One scripted input: an answer's bytes, or nothing in time.
struct Input {
    // An empty optional stands for no answer in time, which Drive turns into NoAnswer.
    std::optional<std::string> bytes;
};
Input Text(std::string text) { return {std::move(text)}; }
const Input kNothing{};

// A 32-byte probe reply. With namesPort, byte 9 is 10 and the port sits little-endian at bytes 21
// and 22, so 0x1234 becomes 0x34, 0x12 and the machine redirects to 4660. A byte 9 of 0 is read as
// a refusal.
std::string ProbeReply(bool namesPort, uint16_t port) {
    std::string reply(32, '\0');
    reply[0] = static_cast<char>(0xB0);
    reply[8] = 1;
    reply[9] = namesPort ? 10 : 0;
    reply[21] = static_cast<char>(port & 0xFF);
    reply[22] = static_cast<char>(port >> 8);
    return reply;
}

// A first-stage refusal that carries a challenge and session 77. The machine answers it with the
// digest stage, whose packet carries that session.
const std::string kDigestAsked =
    R"({"result":false,"session":77,"error":{"code":268632079},)"
    R"("params":{"realm":"Realm","random":"Nonce","encryption":"Default"}})";
const std::string kAccepted = R"({"result":true,"session":77})";
// A session that differs from kAccepted's, so a test can tell which answer set the machine's
// session.
const std::string kAcceptedAtOnce = R"({"result":true,"session":5})";

// A refusal carrying only the device's code, which the machine maps to the number the caller sees.
std::string Refusal(uint32_t deviceCode) {
    return R"({"result":false,"session":77,"error":{"code":)" + std::to_string(deviceCode) + "}}";
}

struct Script {
    std::vector<std::string> trace;  // "send <stage>", "redirect <port>", "in", "failed"
    LoginStep last;
    std::vector<std::vector<char>> packets;
};

// Drives the machine as a caller would: a redirect is followed at once, each Send consumes the
// next scripted input.
Script Drive(CLoginMachine& machine, const std::vector<Input>& script) {
    Script run;
    LoginStep step = machine.Start("10.0.0.9");
    size_t next = 0;
    for (;;) {
        // A redirect consumes no scripted input. The new address differs from Start's, so a test
        // can see which one a later packet carries.
        if (step.kind == LoginStep::Redirect) {
            run.trace.push_back("redirect " + std::to_string(step.port));
            step = machine.Reconnected("10.0.0.10");
            continue;
        }
        if (step.kind != LoginStep::Send) break;
        run.trace.push_back("send " + std::to_string(step.answerId));
        run.packets.push_back(step.packet);
        // When the script runs out while the machine still wants an answer, the run ends with last
        // left default and no final trace entry.
        if (next == script.size()) return run;
        const Input& input = script[next++];
        step = input.bytes ? machine.Answer(input.bytes->data(), static_cast<uint32_t>(input.bytes->size()))
                           : machine.NoAnswer();
    }
    run.trace.push_back(step.kind == LoginStep::LoggedIn ? "in" : "failed");
    run.last = step;
    return run;
}

LoginMachineSetup MakeSetup(bool probe, bool requireDigest) {
    LoginMachineSetup setup;
    setup.userName = "admin";
    setup.password = "secret";
    setup.probe = probe;
    setup.requireDigest = requireDigest;
    setup.stochasticId = 1700000000;
    return setup;
}

struct Case {
    const char* name;
    bool probe;
    bool requireDigest;
    std::vector<Input> script;
    std::vector<std::string> trace;
    LoginFailure failure;
    int32_t loginError;
    LoginFailureReport report;  // what the blocking login reports; {0, 0} on success
};

}  // namespace

TEST(LoginMachine, ScriptedAnswers) {
    // Where the number comes from the device's refusal, the report carries it with a last error of
    // 0; a refusal without a code gives -1. A lost or unreadable answer, or a refused probe, gives
    // both a login number and a last error. A stepwise setup fails with DigestNotAsked when the
    // first stage skips the digest: it carries -1 for an outright acceptance and the device's
    // number for a refusal.
    const std::vector<Case> cases = {
        {"digest login", false, false, {Text(kDigestAsked), Text(kAccepted)},
         {"send 1", "send 2", "in"}, LoginFailure::None, 0, {0, 0}},
        {"stepwise digest login", false, true, {Text(kDigestAsked), Text(kAccepted)},
         {"send 1", "send 2", "in"}, LoginFailure::None, 0, {0, 0}},
        {"probe redirects", true, false, {Text(ProbeReply(true, 0x1234)), Text(kDigestAsked), Text(kAccepted)},
         {"send 0", "redirect 4660", "send 1", "send 2", "in"}, LoginFailure::None, 0, {0, 0}},
        {"probe refused", true, false, {Text(ProbeReply(false, 0))},
         {"send 0", "failed"}, LoginFailure::ProbeRefused, 0,
         {QB_LOGIN_ERROR_PROBE_REFUSED, QB_ERROR_LOGIN_PROBE_REFUSED}},
        {"probe reply too short", true, false, {Text(ProbeReply(true, 1).substr(0, 31))},
         {"send 0", "failed"}, LoginFailure::UnreadableAnswer, 0,
         {QB_LOGIN_ERROR_INVALID_ANSWER, QB_ERROR_INVALID_ANSWER}},
        {"probe unanswered", true, false, {kNothing},
         {"send 0", "failed"}, LoginFailure::NoAnswer, 0, {QB_LOGIN_ERROR_NO_ANSWER, QB_ERROR_LOGIN_TIMEOUT}},
        {"first stage logs in at once", false, false, {Text(kAcceptedAtOnce)},
         {"send 1", "in"}, LoginFailure::None, 0, {0, 0}},
        {"stepwise login wants the digest", false, true, {Text(kAcceptedAtOnce)},
         {"send 1", "failed"}, LoginFailure::DigestNotAsked, -1, {-1, 0}},
        {"first stage refused", false, false, {Text(Refusal(0x10030007))},
         {"send 1", "failed"}, LoginFailure::Refused, 1, {1, 0}},
        {"stepwise first stage refused", false, true, {Text(Refusal(0x10030007))},
         {"send 1", "failed"}, LoginFailure::DigestNotAsked, 1, {1, 0}},
        {"first stage unanswered", false, false, {kNothing},
         {"send 1", "failed"}, LoginFailure::NoAnswer, 0, {QB_LOGIN_ERROR_NO_ANSWER, QB_ERROR_LOGIN_TIMEOUT}},
        {"first stage unreadable", false, false, {Text("not json")},
         {"send 1", "failed"}, LoginFailure::UnreadableAnswer, 0,
         {QB_LOGIN_ERROR_INVALID_ANSWER, QB_ERROR_INVALID_ANSWER}},
        {"second stage refused", false, false, {Text(kDigestAsked), Text(Refusal(0x10030006))},
         {"send 1", "send 2", "failed"}, LoginFailure::Refused, 2, {2, 0}},
        {"second stage refusal without a code", false, false, {Text(kDigestAsked), Text(R"({"result":false})")},
         {"send 1", "send 2", "failed"}, LoginFailure::Refused, -1, {-1, 0}},
        {"second stage unanswered", false, false, {Text(kDigestAsked), kNothing},
         {"send 1", "send 2", "failed"}, LoginFailure::NoAnswer, 0,
         {QB_LOGIN_ERROR_NO_ANSWER, QB_ERROR_LOGIN_TIMEOUT}},
        {"second stage unreadable", false, false, {Text(kDigestAsked), Text("")},
         {"send 1", "send 2", "failed"}, LoginFailure::UnreadableAnswer, 0,
         {QB_LOGIN_ERROR_INVALID_ANSWER, QB_ERROR_INVALID_ANSWER}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLoginMachine machine(MakeSetup(c.probe, c.requireDigest));
        const Script run = Drive(machine, c.script);
        EXPECT_EQ(run.trace, c.trace);
        EXPECT_EQ(run.last.failure, c.failure);
        EXPECT_EQ(run.last.loginError, c.loginError);
        // A report is only asked for when the run failed; a success is compared against {0, 0}.
        const LoginFailureReport report = run.last.kind == LoginStep::Failed ? BlockingLoginReport(run.last)
                                                                               : LoginFailureReport{0, 0};
        EXPECT_EQ(report.number, c.report.number);
        EXPECT_EQ(report.lastError, c.report.lastError);
    }
}

TEST(LoginMachine, EveryDeviceRefusalNumberReachesTheCaller) {
    // Each device code is checked at the first stage of a plain login and at the second stage of a
    // stepwise one, and both must give the same number. 0x10030099, a code missing from the table,
    // gives -1.
    const std::vector<std::pair<uint32_t, int32_t>> table = {
        {0x10030000, 13}, {0x10030001, 14}, {0x10030002, 15}, {0x10030003, 16}, {0x10030004, 17},
        {0x10030005, 18}, {0x10030006, 2},  {0x10030007, 1},  {0x10030008, 5},  {0x10030009, 6},
        {0x1003000A, 4},  {0x1003000B, 10}, {0x1003000C, 19}, {0x1003000D, 20}, {0x1003000E, 21},
        {0x10030016, 32}, {0x10030099, -1},
    };
    for (const auto& [code, number] : table) {
        SCOPED_TRACE(code);
        CLoginMachine first(MakeSetup(false, false));
        EXPECT_EQ(Drive(first, {Text(Refusal(code))}).last.loginError, number);
        CLoginMachine second(MakeSetup(false, true));
        const Script run = Drive(second, {Text(kDigestAsked), Text(Refusal(code))});
        EXPECT_EQ(run.last.failure, LoginFailure::Refused);
        EXPECT_EQ(BlockingLoginReport(run.last).number, number);
    }
}

TEST(LoginMachine, SecondStageCarriesTheFirstAnswersSessionAndChallenge) {
    CLoginMachine machine(MakeSetup(false, true));
    const Script run = Drive(machine, {Text(kDigestAsked), Text(kAccepted)});
    ASSERT_EQ(run.packets.size(), 2u);
    const auto header = [](const std::vector<char>& packet) {
        return LoadTnipHeader(reinterpret_cast<const uint8_t*>(packet.data()));
    };
    // Request ids follow the stages. The first packet has session 0, and the second carries 77
    // from kDigestAsked.
    EXPECT_EQ(header(run.packets[0]).requestId, 1u);
    EXPECT_EQ(header(run.packets[0]).sessionId, 0u);
    EXPECT_EQ(header(run.packets[1]).requestId, 2u);
    EXPECT_EQ(header(run.packets[1]).sessionId, 77u);
    // The first packet's JSON body names the user and the address given to Start.
    const std::string body(run.packets[0].begin() + kTnipHeaderLength, run.packets[0].end());
    EXPECT_NE(body.find("\"userName\" : \"admin\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"ipAddr\" : \"10.0.0.9\""), std::string::npos) << body;
    EXPECT_EQ(machine.SessionId(), 77u);
    EXPECT_STREQ(machine.Challenge().realm, "Realm");
    EXPECT_STREQ(machine.Challenge().random, "Nonce");
}

TEST(LoginMachine, ProbeRedirectUsesTheNewConnectionsAddress) {
    CLoginMachine machine(MakeSetup(true, false));
    // The script ends after the probe reply, so Drive stops at the first-stage send with exactly
    // two packets seen.
    const Script run = Drive(machine, {Text(ProbeReply(true, 37777))});
    ASSERT_EQ(run.packets.size(), 2u);
    EXPECT_EQ(run.packets[0].size(), 32u);
    const std::string body(run.packets[1].begin() + kTnipHeaderLength, run.packets[1].end());
    EXPECT_NE(body.find("\"ipAddr\" : \"10.0.0.10\""), std::string::npos) << body;
}

TEST(LoginMachine, MissingCredentialsWriteNoPacketAndAnswersAfterTheEndChangeNothing) {
    LoginMachineSetup setup = MakeSetup(true, false);
    setup.password.reset();
    CLoginMachine machine(std::move(setup));
    // The probe needs no credentials; the first stage does.
    const Script run = Drive(machine, {Text(ProbeReply(true, 1))});
    // After the redirect, the first stage cannot be built without a password, and the blocking
    // login reports this as QB_LOGIN_ERROR_NO_ANSWER.
    EXPECT_EQ(run.last.failure, LoginFailure::PacketNotBuilt);
    EXPECT_EQ(BlockingLoginReport(run.last).number, QB_LOGIN_ERROR_NO_ANSWER);

    // A setup with neither a user name nor a password fails at Start unless it probes first.
    LoginMachineSetup bare;
    CLoginMachine withoutProbe(bare);
    EXPECT_EQ(withoutProbe.Start("").failure, LoginFailure::PacketNotBuilt);
    bare.probe = true;
    CLoginMachine withProbe(bare);
    EXPECT_EQ(withProbe.Start("").kind, LoginStep::Send);

    CLoginMachine done(MakeSetup(false, false));
    Drive(done, {Text(kAcceptedAtOnce)});
    // An answer after LoggedIn fails and leaves the session at 5, rather than taking
    // kDigestAsked's 77.
    const LoginStep late = done.Answer(kDigestAsked.data(), static_cast<uint32_t>(kDigestAsked.size()));
    EXPECT_EQ(late.kind, LoginStep::Failed);
    EXPECT_EQ(done.SessionId(), 5u);
}
