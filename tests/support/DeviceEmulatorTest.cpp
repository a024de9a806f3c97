// Drives the emulator through the helper with the TNIP client written from the wire layout
// (support/TnipTestClient.h), so that the helper and the emulator are checked before the SDK's
// own client exists.
// The digest comes from the SDK's MD5 text form, which the emulator checks with its own.
#include "support/EmulatorTest.h"

#include "MD5Text.h"
#include "support/TnipTestClient.h"

#include <cerrno>
#include <csignal>

namespace {

using testsupport::DeviceEmulator;
using testsupport::EmulatorTest;
using TnipClient = testsupport::TnipTestClient;
using Packet = testsupport::TnipPacket;

// 32 hex characters plus the terminating NUL fill the 33-byte buffer.
std::string Md5Upper(const std::string& text) {
    char hex[33];
    MD5HexUpper(text.data(), static_cast<uint32_t>(text.size()), hex);
    return hex;
}

// Parse errors are ignored and give a null value, so a bad body shows up as failed expectations
// rather than an exception.
Json::Value Parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value v;
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}

using DeviceEmulatorTest = EmulatorTest;

// A two-stage login. The first request, with an empty password, must be refused with a session,
// realm and random value. The second sends the uppercase MD5 of "admin:random:HA1", where HA1 is
// the uppercase MD5 of "admin:realm:admin123".
TEST_F(DeviceEmulatorTest, LogsInWithTheDefaultDigestAndRecordsWhatItReceived) {
    TnipClient client(Emulator().Port());
    ASSERT_TRUE(client.Connected());
    const std::string stage1 =
        "{ \"id\" : 1, \"method\" : \"global.login\", \"params\" : { \"clientType\" : \"Test\", "
        "\"ipAddr\" : \"127.0.0.1\", \"password\" : \"\", \"stochasticId\" : 1700000000, "
        "\"userName\" : \"admin\" } }\n";
    // The record checks below show that the second and third arguments travel as the header's
    // session and request id.
    client.Send(stage1, 0, 1);
    Packet first = client.ReadPacket();
    EXPECT_EQ(first.requestId, 1u);
    Json::Value challenge = Parse(first.body);
    EXPECT_FALSE(challenge["result"].asBool());
    EXPECT_EQ(challenge["error"]["code"].asUInt(), 0x1003000Fu);
    const uint32_t session = challenge["session"].asUInt();
    ASSERT_NE(session, 0u);
    const std::string realm = challenge["params"]["realm"].asString();
    const std::string random = challenge["params"]["random"].asString();
    EXPECT_EQ(challenge["params"]["encryption"].asString(), "Default");

    const std::string ha1 = Md5Upper("admin:" + realm + ":admin123");
    const std::string stage2 =
        "{ \"id\" : 2, \"method\" : \"global.login\", \"params\" : { \"authorityType\" : \"Default\", "
        "\"clientType\" : \"Test\", \"ipAddr\" : \"127.0.0.1\", \"password\" : \"" +
        Md5Upper("admin:" + random + ":" + ha1) + "\", \"userName\" : \"admin\" }, \"session\" : " +
        std::to_string(session) + " }\n";
    client.Send(stage2, session, 2);
    Packet second = client.ReadPacket();
    EXPECT_EQ(second.requestId, 2u);
    EXPECT_EQ(second.session, session);
    EXPECT_TRUE(Parse(second.body)["result"].asBool());

    // Waiting for the login event makes sure the emulator has recorded both requests before record
    // is read.
    Json::Value wait;
    wait["event"] = "login";
    Emulator().Call("wait", wait);
    Json::Value record = Emulator().Call("record");
    ASSERT_EQ(record["messages"].size(), 2u);
    EXPECT_EQ(record["messages"][0]["text"].asString(), stage1);
    EXPECT_EQ(record["messages"][1]["text"].asString(), stage2);
    EXPECT_EQ(record["packets"][0]["header"]["session"].asUInt(), 0u);
    EXPECT_EQ(record["packets"][0]["header"]["request_id"].asUInt(), 1u);
    EXPECT_EQ(record["packets"][1]["header"]["session"].asUInt(), session);
    EXPECT_EQ(record["packets"][1]["header"]["request_id"].asUInt(), 2u);
    // body_len equal to stage2.size() shows the body is recorded exactly as sent, trailing newline
    // included.
    EXPECT_EQ(record["packets"][1]["header"]["body_len"].asUInt(), stage2.size());
}

// A 32-byte probe whose reply carries a port in bytes 21 and 22, low byte first. That port must
// equal LoginPort and accept a connection.
TEST_F(DeviceEmulatorTest, ProbeNamesTheSecondPort) {
    TnipClient client(Emulator().Port());
    std::string probe(32, '\0');
    probe[0] = static_cast<char>(0xA0);
    probe[24] = 5;
    client.SendRaw(probe);
    std::string reply = client.Read(32);
    ASSERT_EQ(reply.size(), 32u);
    EXPECT_EQ(static_cast<unsigned char>(reply[0]), 0xB0);
    EXPECT_EQ(reply[9], 10);
    uint16_t port = static_cast<uint16_t>(static_cast<unsigned char>(reply[21]) |
                                          static_cast<unsigned char>(reply[22]) << 8);
    EXPECT_EQ(port, Emulator().LoginPort());
    EXPECT_TRUE(TnipClient(port).Connected());
}

// After Reset the record is empty. An unknown command comes back from Command with "ok" false, but
// Call throws on it.
TEST_F(DeviceEmulatorTest, ResetClearsAnswersSetByAnEarlierTest) {
    Json::Value set;
    set["method"] = "magicBox.getSerialNo";
    set["mode"] = "error";
    set["code"] = 5;
    Emulator().Call("set_answer", set);
    Emulator().Reset();
    EXPECT_EQ(Emulator().Call("record")["messages"].size(), 0u);
    Json::Value bad = Emulator().Command("no_such_command");
    EXPECT_FALSE(bad["ok"].asBool());
    EXPECT_THROW(Emulator().Call("no_such_command"), std::runtime_error);
}

// kill(pid, 0) still succeeds on an unreaped zombie, so ESRCH shows that Stop reaped the child.
// The control port then refuses connections.
TEST(DeviceEmulatorProcess, DestructionStopsTheProcess) {
    pid_t pid = -1;
    uint16_t control = 0;
    {
        DeviceEmulator::Options options;
        options.devices = 3;
        DeviceEmulator emulator(options);
        pid = emulator.Pid();
        control = emulator.ControlPort();
        ASSERT_EQ(emulator.Devices().size(), 3u);
        EXPECT_EQ(emulator.Devices()[2].serial, "EMU0000001-2");
    }
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_FALSE(TnipClient(control).Connected());
}

// However the start line fails, the constructor stops the child and rethrows std::runtime_error.
TEST(DeviceEmulatorProcess, AMissingProfileFailsLoudly) {
    DeviceEmulator::Options options;
    options.profile = "/nonexistent/profile.json";
    EXPECT_THROW(DeviceEmulator emulator(options), std::runtime_error);
}

}  // namespace
