// Secure requests against the device emulator over a raw TNIP session: our encryption-
// information request, our wrap of "accessControl.openDoor" under each cipher, the emulator's
// decryption (its record shows the inner request) and our unwrap of its answers, encrypted or
// plain. The emulator's cryptography is python3-cryptography: nothing is shared with ours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "wire/MultiSecEnvelope.h"
#include "QBProtocolStack/wire/MultiSecTestSupport.h"
#include "security/ReqSecurityGetEncryptInfo.h"
#include "quenbry/quenbry.h"
#include "support/DeviceEmulator.h"
#include "support/TnipTestClient.h"

namespace {

using namespace multisectest;
using testsupport::DeviceEmulator;
using testsupport::TnipTestClient;

// A function-local static, so the emulator starts on first use and every test shares it; its
// profile path comes from QB_SOURCE_DIR, or from the current directory when that variable is
// unset.
DeviceEmulator& DoorStation() {
    static DeviceEmulator emulator([] {
        DeviceEmulator::Options options;
        const char* source = std::getenv("QB_SOURCE_DIR");
        options.profile = std::string(source ? source : ".") + "/tests/peers/devsim/profiles/doorstation.json";
        return options;
    }());
    return emulator;
}

class MultiSecEmulatorTest : public ::testing::Test {
protected:
    // Reset clears what earlier tests configured. Login is then set to accept at stage 1, a new
    // client logs in as admin with an empty password, and the session number from that answer is
    // used for every later send.
    void SetUp() override {
        DoorStation().Reset();
        Json::Value accept;
        accept["stage1"] = "accept";
        DoorStation().Call("set_login", accept);
        client = std::make_unique<TnipTestClient>(DoorStation().Port());
        ASSERT_TRUE(client->Connected());
        const Json::Value login =
            ReadText(Call("{ \"id\" : 1, \"method\" : \"global.login\", \"params\" : { \"password\" : \"\", "
                          "\"userName\" : \"admin\" } }\n",
                          1));
        ASSERT_TRUE(login["result"].asBool());
        session = login["session"].asUInt();
    }

    // Ids increase from 101, so each inner and outer request in a test gets its own id.
    uint32_t NextId() { return ++lastId; }

    // Sends the text under the session and request id, then returns the next message read from the
    // connection.
    std::string Call(const std::string& text, uint32_t requestId) {
        EXPECT_TRUE(client->Send(text, session, requestId));
        return client->ReadMessage();
    }

    // "Security.getEncryptInfo" as the wrap asks it; its parse result.
    int32_t QueryEncryptInfo(CReqSecurityGetEncryptInfo& request) {
        const uint32_t id = NextId();
        request.SetParams(CReqEnvelope{session, id, 0});
        // Encode reports the body length through length, and the string is built from that length
        // rather than searched for a terminator.
        uint32_t length = 0;
        auto body = request.Encode(length);
        const std::string answer = Call(std::string(body.get(), length), id);
        return request.Parse(answer.data(), static_cast<uint32_t>(answer.size()));
    }

    std::unique_ptr<TnipTestClient> client;
    uint32_t session = 0;
    uint32_t lastId = 100;
};

TEST_F(MultiSecEmulatorTest, OpenDoorTravelsEncryptedUnderEachCipherAndItsAnswerUnwraps) {
    for (const char* answerMode : {"encrypted", "plain"}) {
        for (const char* cipher : {"AES", "RPAC", "ROAE"}) {
            const std::string label = std::string(cipher) + "-128";
            SCOPED_TRACE(label + ", " + answerMode + " answers");
            Json::Value settings;
            settings["cipher"].append(cipher);
            settings["answer"] = answerMode;
            DoorStation().Call("set_multisec", settings);

            // For each cipher and answer mode, door 1 must open and door 5 must be refused.
            for (int door : {1, 5}) {  // the emulated device has doors 0 and 1: 5 is refused
                CReqSecurityGetEncryptInfo info;
                // A new encryption-information query precedes each wrap, so every wrap uses the
                // key the emulator just sent.
                ASSERT_EQ(QueryEncryptInfo(info), 0);
                const uint32_t innerId = NextId();
                const std::string body = OpenDoorBody(session, innerId, door);
                // On success, WrapMultiSecBody replaces length with the wrapped size, which the
                // send below relies on.
                uint32_t length = static_cast<uint32_t>(body.size());
                std::unique_ptr<char[]> wrapped;
                CAESEncryptDecrypt encryptor;
                const uint32_t outerId = NextId();
                ASSERT_EQ(WrapMultiSecBody(body.c_str(), length, info.Record(), session, outerId, encryptor, wrapped), 0);
                const std::string answer = Call(std::string(wrapped.get(), length), outerId);
                ASSERT_FALSE(answer.empty());

                // The last entry in the emulator's record is the message just sent, together with
                // the emulator's decryption of the inner request.
                const Json::Value record = DoorStation().Call("record")["messages"];
                const Json::Value& sent = record[record.size() - 1];
                EXPECT_EQ(sent["method"].asString(), "system.multiSec");
                EXPECT_EQ(sent["inner"]["method"].asString(), "accessControl.openDoor");
                EXPECT_EQ(sent["inner"]["cipher"].asString(), label);
                EXPECT_EQ(sent["inner"]["json"]["params"], OpenDoorParams(door));
                EXPECT_EQ(sent["inner"]["json"]["id"].asUInt(), innerId);

                const Json::Value answerJson = ReadText(answer);
                EXPECT_EQ(answerJson["id"].asUInt(), outerId);
                // Only encrypted answers carry a string "content" in params.
                EXPECT_EQ(answerJson["params"]["content"].isString(), std::strcmp(answerMode, "encrypted") == 0);
                CReqGeneric request("accessControl.openDoor");
                // The unwrap gives 0 for door 1 and the shown error code for the refused door 5,
                // whichever cipher and answer mode are in use.
                EXPECT_EQ(UnwrapMultiSecAnswer(answer.data(), static_cast<uint32_t>(answer.size()), &request, encryptor),
                          door == 1 ? 0 : static_cast<int32_t>(0x80000015));
            }
        }
    }
}

TEST_F(MultiSecEmulatorTest, AMalformedKeyTextStopsTheWrapBeforeAnythingIsSent) {
    for (const char* pub : {"N:C1,E:3,X:5", "C1,3"}) {
        SCOPED_TRACE(pub);
        Json::Value answer;
        answer["method"] = "Security.getEncryptInfo";
        answer["params"]["asymmetric"] = "RSA";
        answer["params"]["pub"] = pub;
        answer["params"]["cipher"].append("AES");
        // set_answer makes the emulator reply to "Security.getEncryptInfo" with an RSA key text
        // that cannot be read.
        DoorStation().Call("set_answer", answer);

        CReqSecurityGetEncryptInfo info;
        // The query fails with -1, but its record is still passed to the wrap, which must stop on
        // the unreadable key.
        EXPECT_EQ(QueryEncryptInfo(info), -1);
        const std::string body = OpenDoorBody(session, NextId());
        uint32_t length = static_cast<uint32_t>(body.size());
        std::unique_ptr<char[]> wrapped;
        CAESEncryptDecrypt encryptor;
        EXPECT_EQ(WrapMultiSecBody(body.c_str(), length, info.Record(), session, NextId(), encryptor, wrapped),
                  QB_ERROR_ENCRYPT_FAILED);
        // A failed wrap leaves wrapped empty and length at the plain body size.
        EXPECT_FALSE(wrapped);
        EXPECT_EQ(length, body.size());
    }
}

}  // namespace
