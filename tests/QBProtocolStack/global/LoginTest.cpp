#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "global/ReqGlobalKeepAlive.h"
#include "global/ReqGlobalLogin.h"
#include "global/ReqGlobalLogout.h"

namespace {

// The header is read byte by byte here, not with the library's own header reader.
uint32_t Word(const char* packet, int index) {
    const auto* p = reinterpret_cast<const unsigned char*>(packet) + index * 4;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct Packet {
    std::string body;
    uint32_t session = 0;
    uint32_t request = 0;
    bool ok = false;
};

Packet Unpack(const std::unique_ptr<char[]>& packet, uint32_t length) {
    Packet out;
    if (!packet) return out;
    EXPECT_GE(length, 32u);
    EXPECT_EQ(Word(packet.get(), 0), 32u);
    EXPECT_EQ(std::memcmp(packet.get() + 4, "TNIP", 4), 0);
    const uint32_t bodyLength = Word(packet.get(), 4);
    EXPECT_EQ(length, 32 + bodyLength);
    EXPECT_EQ(Word(packet.get(), 5), 0u);
    EXPECT_EQ(Word(packet.get(), 6), bodyLength);
    EXPECT_EQ(Word(packet.get(), 7), 0u);
    EXPECT_EQ(packet[length], '\0');
    out.body.assign(packet.get() + 32, bodyLength);
    out.session = Word(packet.get(), 2);
    out.request = Word(packet.get(), 3);
    out.ok = true;
    return out;
}

GlobalLoginParam LoginParam(int32_t stage) {
    GlobalLoginParam param{};
    param.localAddress = "10.0.0.5";
    param.userName = "admin";
    param.password = "secret123";
    param.stage = stage;
    param.stochasticId = 1700000000;
    return param;
}

Packet Encode(CReqBase& request) {
    uint32_t length = 77;
    auto packet = request.Encode(length);
    if (!packet) {
        EXPECT_EQ(length, 0u);
    }
    return Unpack(packet, length);
}

TEST(LoginTest, FirstStageBody) {
    CReqGlobalLogin login;
    login.SetParams(LoginParam(kLoginStageFirst));
    const Packet packet = Encode(login);
    ASSERT_TRUE(packet.ok);
    EXPECT_EQ(packet.body,
              "{ \"id\" : 1, \"method\" : \"global.login\", \"params\" : { \"clientType\" : \"Tornil3.0-RPC\", "
              "\"ipAddr\" : \"10.0.0.5\", \"password\" : \"\", \"stochasticId\" : 1700000000, \"userName\" : "
              "\"admin\" } }\n");
    EXPECT_EQ(packet.session, 0u);
    EXPECT_EQ(packet.request, 1u);

    GlobalLoginParam noAddress = LoginParam(kLoginStageFirst);
    noAddress.localAddress = nullptr;
    login.SetParams(noAddress);
    EXPECT_NE(Encode(login).body.find("\"ipAddr\" : \"\""), std::string::npos);
}

// Digests computed once with Python's hashlib and base64 for user "admin", password
// "secret123" (Basic: "pw??>>", written pw?\?>> below), realm "Login to 2M01234PAZ00001" and random "1234567890":
//   HA1 = md5("admin:<realm>:secret123").hexdigest().upper()
//   Default = md5("admin:1234567890:" + HA1).hexdigest().upper()
//   OldDigest: d = md5(b"secret123").digest(); v = (d[2i] + d[2i+1]) % 62 -> 0-9, A-Z, a-z
//   Basic = base64.b64encode(b"admin:pw??>>")
struct SecondStageCase {
    const char* authorityType;
    const char* password;
    const char* expectedPassword;  // as written in the body
};

const SecondStageCase kSecondStage[] = {
    {"Default", "secret123", "370FE21C363ACB60E6E87CB4B96B9E4A"},
    {"default", "secret123", "370FE21C363ACB60E6E87CB4B96B9E4A"},
    {"", "secret123", "370FE21C363ACB60E6E87CB4B96B9E4A"},
    {"OldDigest", "secret123", "RtVS0dCP"},
    {"Basic", "pw?\?>>", "YWRtaW46cHc\\/Pz4+"},
};

TEST(LoginTest, SecondStageBodies) {
    for (const SecondStageCase& c : kSecondStage) {
        SCOPED_TRACE(c.authorityType);
        GlobalLoginParam param = LoginParam(kLoginStageSecond);
        param.password = c.password;
        param.sessionId = 0x80000001u;
        std::strcpy(param.challenge.realm, "Login to 2M01234PAZ00001");
        std::strcpy(param.challenge.random, "1234567890");
        std::strcpy(param.challenge.encryption, c.authorityType);
        CReqGlobalLogin login;
        login.SetParams(param);
        const Packet packet = Encode(login);
        ASSERT_TRUE(packet.ok);
        EXPECT_EQ(packet.body, std::string("{ \"id\" : 2, \"method\" : \"global.login\", \"params\" : { "
                                           "\"authorityType\" : \"") +
                                   c.authorityType +
                                   "\", \"clientType\" : \"Tornil3.0-RPC\", \"ipAddr\" : \"10.0.0.5\", "
                                   "\"password\" : \"" +
                                   c.expectedPassword + "\", \"userName\" : \"admin\" }, \"session\" : 2147483649 }\n");
        EXPECT_EQ(packet.session, 0x80000001u);
        EXPECT_EQ(packet.request, 2u);
    }
}

TEST(LoginTest, NoPacketWithoutCredentialsOrForAnUnknownAuthorityType) {
    CReqGlobalLogin login;
    GlobalLoginParam param = LoginParam(kLoginStageSecond);
    std::strcpy(param.challenge.encryption, "Digest");
    login.SetParams(param);
    EXPECT_FALSE(Encode(login).ok);

    for (int missing = 0; missing < 2; ++missing) {
        param = LoginParam(missing == 0 ? kLoginStageFirst : kLoginStageSecond);
        (missing == 0 ? param.userName : param.password) = nullptr;
        login.SetParams(param);
        EXPECT_FALSE(Encode(login).ok);
    }
}

TEST(LoginTest, ProbeAndItsReply) {
    CReqGlobalLogin login;
    login.SetParams(LoginParam(kLoginStageProbe));
    uint32_t length = 0;
    auto probe = login.EncodePacket(length);
    ASSERT_TRUE(probe);
    ASSERT_EQ(length, 32u);
    for (uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ(static_cast<unsigned char>(probe[i]), i == 0 ? 0xA0 : i == 24 ? 5 : 0) << i;

    unsigned char reply[40] = {};
    reply[0] = 0xB0;
    reply[8] = 1;
    reply[9] = 10;
    reply[21] = 0x88;
    reply[22] = 0x13;
    const char* text = reinterpret_cast<const char*>(reply);
    EXPECT_EQ(login.Parse(text, 32), 0);
    EXPECT_EQ(login.Result().resultFlag, 1u);
    EXPECT_EQ(login.Result().probePort, 5000u);

    reply[9] = 11;
    CReqGlobalLogin refused;
    refused.SetParams(LoginParam(kLoginStageProbe));
    EXPECT_EQ(refused.Parse(text, 32), 0);
    EXPECT_EQ(refused.Result().resultFlag, 0u);
    EXPECT_EQ(refused.Parse(text, 31), -1);
    reply[0] = 0xB1;
    EXPECT_EQ(refused.Parse(text, 32), -1);
}

TEST(LoginTest, FirstStageAnswerGivesTheChallenge) {
    CReqGlobalLogin login;
    login.SetParams(LoginParam(kLoginStageFirst));
    const std::string realm(200, 'r');
    const std::string answer = R"({"result":false,"session":305419896,"error":{"code":268632079},"params":{)"
                               R"("realm":")" + realm + R"(","random":"12345","encryption":"Default",)"
                               R"("authorization":"auth","mac":"0011223344556677"}})";
    ASSERT_EQ(login.Parse(answer.c_str(), static_cast<uint32_t>(answer.size())), 0);
    const GlobalLoginResult& result = login.Result();
    EXPECT_EQ(result.resultFlag, 0u);
    EXPECT_EQ(result.loginError, 12);
    EXPECT_EQ(result.sessionId, 305419896u);
    EXPECT_EQ(std::string(result.challenge.realm), realm.substr(0, 127));
    EXPECT_STREQ(result.challenge.random, "12345");
    EXPECT_STREQ(result.challenge.encryption, "Default");
    EXPECT_STREQ(result.authorization, "auth");
    EXPECT_STREQ(result.mac, "001122334455");

    CReqGlobalLogin second;
    second.SetParams(LoginParam(kLoginStageSecond));
    const std::string accepted = R"({"result":true,"session":77,"params":{"realm":"ignored"}})";
    ASSERT_EQ(second.Parse(accepted.c_str(), static_cast<uint32_t>(accepted.size())), 0);
    EXPECT_EQ(second.Result().resultFlag, 1u);
    EXPECT_EQ(second.Result().sessionId, 77u);
    EXPECT_EQ(second.Result().loginError, -1);
    EXPECT_STREQ(second.Result().challenge.realm, "");
    EXPECT_EQ(second.Parse("not json", 8), -1);
}

TEST(LoginTest, ErrorNumberTable) {
    struct Entry {
        uint32_t code;
        int32_t number;
    };
    const Entry table[] = {
        {0x10030000, 13}, {0x10030001, 14}, {0x10030002, 15}, {0x10030003, 16}, {0x10030004, 17},
        {0x10030005, 18}, {0x10030006, 2},  {0x10030007, 1},  {0x10030008, 5},  {0x10030009, 6},
        {0x1003000A, 4},  {0x1003000B, 10}, {0x1003000C, 19}, {0x1003000D, 20}, {0x1003000E, 21},
        {0x1003000F, 12}, {0x10030016, 32}, {0x10030010, -1}, {0x10030015, -1}, {0x10030017, -1},
        {0, -1},          {0x1002000F, -1}, {0xFFFFFFFF, -1},
    };
    for (const Entry& e : table) EXPECT_EQ(LoginErrorNumber(e.code), e.number) << std::hex << e.code;

    // Through an answer: a missing code and a code that is not a number read as -1.
    for (const char* answer : {R"({"result":false,"error":{}})", R"({"result":false,"error":{"code":"x"}})",
                               R"({"result":false,"error":5})"}) {
        CReqGlobalLogin login;
        login.SetParams(LoginParam(kLoginStageFirst));
        ASSERT_EQ(login.Parse(answer, static_cast<uint32_t>(std::strlen(answer))), 0);
        EXPECT_EQ(login.Result().loginError, -1) << answer;
    }
}

TEST(LoginTest, KeepAliveAndLogoutPackets) {
    CReqGlobalKeepAlive keepAlive;
    EXPECT_EQ(keepAlive.Timeout(), 60u);
    keepAlive.SetParams(12345, 7, 10);
    const Packet alive = Encode(keepAlive);
    ASSERT_TRUE(alive.ok);
    EXPECT_EQ(alive.body,
              "{ \"id\" : 7, \"method\" : \"global.keepAlive\", \"params\" : { \"timeout\" : 10 }, \"session\" : 12345 }\n");
    EXPECT_EQ(alive.session, 12345u);
    EXPECT_EQ(alive.request, 7u);

    const std::string answer = R"({"result":true,"params":{"timeout":30}})";
    EXPECT_EQ(keepAlive.Parse(answer.c_str(), static_cast<uint32_t>(answer.size())), 0);
    EXPECT_EQ(keepAlive.Timeout(), 30u);
    EXPECT_EQ(keepAlive.Parse("{\"result\":false}", 16), kReqInvalidAnswer);
    EXPECT_EQ(keepAlive.Parse("]", 1), kReqInvalidAnswer);

    CReqGlobalLogout logout;
    logout.SetEnvelope({12345, 9, 0});
    const Packet bye = Encode(logout);
    ASSERT_TRUE(bye.ok);
    EXPECT_EQ(bye.body, "{ \"id\" : 9, \"method\" : \"global.logout\", \"session\" : 12345 }\n");
    EXPECT_EQ(bye.session, 12345u);
    EXPECT_EQ(bye.request, 9u);
    EXPECT_EQ(logout.Parse("junk", 4), 0);
}

}  // namespace
