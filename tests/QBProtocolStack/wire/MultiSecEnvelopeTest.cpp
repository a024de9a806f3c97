// The secure envelope over texts: the encryption-information request, the wrap of a request
// body into "system.multiSec", and the unwrap of every kind of answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "wire/MultiSecEnvelope.h"
#include "QBProtocolStack/wire/MultiSecTestSupport.h"
#include "security/ReqSecurityGetEncryptInfo.h"
#include "quenbry/quenbry.h"

namespace {

using namespace multisectest;
using testsupport::MultiSecTestKey;

// The outcome of one wrap: the return code, the text produced (empty when none), and the length,
// which goes in as the body length. As the tests check, the length comes back as the text's length
// on success and unchanged on failure.
struct Wrapped {
    int32_t result = 0;
    std::string text;
    uint32_t length = 0;
};

// A length of UINT32_MAX means the body's own size, so a case can pass 0 over a non-empty body.
// Session 1234 and id 77 are fixed, and the wrap test expects both in the produced text.
Wrapped Wrap(const std::string& body, const EncryptInfoRecord& info, CAESEncryptDecrypt& encryptor,
             uint32_t length = UINT32_MAX) {
    Wrapped w;
    w.length = length == UINT32_MAX ? static_cast<uint32_t>(body.size()) : length;
    std::unique_ptr<char[]> out;
    w.result = WrapMultiSecBody(body.c_str(), w.length, info, 1234, 77, encryptor, out);
    // The output is zero-terminated and is copied only when it was set, so a failed wrap leaves
    // the text empty.
    if (out) w.text.assign(out.get(), std::strlen(out.get()));
    return w;
}

// The answer's bytes go with their size; the request given here receives whatever plain answer
// comes out.
int32_t Unwrap(const std::string& answer, CReqBase& request, CAESEncryptDecrypt& encryptor) {
    return UnwrapMultiSecAnswer(answer.data(), static_cast<uint32_t>(answer.size()), &request, encryptor);
}

TEST(ReqSecurityGetEncryptInfo, SendsNullParamsAndReadsKeyAndCiphers) {
    CReqSecurityGetEncryptInfo request;
    request.SetParams(CReqEnvelope{1234, 5, 0});
    uint32_t length = 0;
    auto body = request.Encode(length);
    EXPECT_EQ(std::string(body.get(), length),
              "{ \"id\" : 5, \"method\" : \"Security.getEncryptInfo\", \"params\" : null, \"session\" : 1234 }\n");

    // "result" is not examined; only ten cipher names are read, so the eleventh "ROAE" is not.
    const std::string answer =
        R"({"result":false,"params":{"asymmetric":"RSA","pub":"N:C0FFEE,E:10001",)"
        R"("cipher":["x","x","x","x","x","x","x","x","x","rpac","ROAE"]}})";
    // The "pub" text is split at the comma and at the colons: "N:C0FFEE,E:10001" gives modulus
    // C0FFEE and exponent 10001.
    ASSERT_EQ(request.Parse(answer.data(), static_cast<uint32_t>(answer.size())), 0);
    std::string modulus, exponent;
    int32_t mask = 0;
    request.GetResult(modulus, exponent, mask);
    EXPECT_EQ(modulus, "C0FFEE");
    EXPECT_EQ(exponent, "10001");
    // Of the first ten names only the lowercase "rpac" is recognised, so the mask is the RPAC
    // value alone.
    EXPECT_EQ(mask, kMultiSecCipherRpac);
    EXPECT_STREQ(request.Record().asymmetric, "RSA");

    const std::string threeItems = R"({"result":true,"params":{"pub":"N:1,E:3,X:5","cipher":["AES"]}})";
    // A key text with a third item makes Parse fail with -1, though "result" is true.
    EXPECT_EQ(request.Parse(threeItems.data(), static_cast<uint32_t>(threeItems.size())), -1);
}

// Each cipher gives the head "<name>-128" and the session tail around the content.
TEST(MultiSecWrap, BuildsTheSecureRequestAroundTheEncryptedBody) {
    const std::string body = OpenDoorBody(1234, 9);
    for (const char* cipher : {"AES", "RPAC", "ROAE"}) {
        SCOPED_TRACE(cipher);
        CAESEncryptDecrypt encryptor;
        const Wrapped w = Wrap(body, MultiSecTestKey::Shared().Info({cipher}), encryptor);
        ASSERT_EQ(w.result, 0);
        EXPECT_EQ(w.length, w.text.size());
        const std::string label = std::string(cipher) + "-128";
        const std::string head = "{ \"id\" : 77, \"method\" : \"system.multiSec\", \"params\" : { \"cipher\" : \"" +
                                 label + "\", \"content\" : \"";
        EXPECT_EQ(w.text.compare(0, head.size(), head), 0) << w.text;
        EXPECT_NE(w.text.find("\" }, \"session\" : 1234 }\n"), std::string::npos) << w.text;
        EXPECT_EQ(w.text.find("object"), std::string::npos);
        // Every slash of the Base64 content is escaped on the wire; all is ASCII.
        size_t slashes = 0, escaped = 0;
        for (size_t i = 0; i < w.text.size(); ++i) {
            EXPECT_LT(static_cast<unsigned char>(w.text[i]), 0x80);
            if (w.text[i] == '/') {
                ++slashes;
                // A slash counts as escaped only when a backslash stands right before it.
                escaped += i > 0 && w.text[i - 1] == '\\';
            }
        }
        EXPECT_EQ(slashes, escaped);

        std::string plain;
        // The encryptor that wrapped the body holds the key, so it can decrypt the content back.
        ASSERT_TRUE(encryptor.Decrypt(ReadText(w.text)["params"]["content"].asString(), plain));
        // The plain text is cut at its first zero byte to drop the padding. What remains is the
        // body as a one-element JSON array.
        EXPECT_EQ(plain.substr(0, std::strlen(plain.c_str())), "[" + body + "]");
    }
}

TEST(MultiSecWrap, FailsWithTheEncryptErrorAndProducesNothing) {
    const auto& key = MultiSecTestKey::Shared();
    const std::string body = OpenDoorBody(1234, 9);
    struct Case {
        const char* name;
        std::string body;
        EncryptInfoRecord info;
        uint32_t length;
    };
    const Case cases[] = {
        {"key text of three items", body, key.Info({"AES"}, key.PubText() + ",X:5"), UINT32_MAX},
        {"key text without colons", body, key.Info({"AES"}, key.ModulusHex() + "," + key.ExponentHex()), UINT32_MAX},
        {"no cipher we know", body, key.Info({"DES"}), UINT32_MAX},
        {"modulus not hexadecimal", body, key.Info({"AES"}, "N:XYZ,E:3"), UINT32_MAX},
        {"body not JSON", "accessControl.openDoor", key.Info({"AES"}), UINT32_MAX},
        {"empty body", body, key.Info({"AES"}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAESEncryptDecrypt encryptor;
        const Wrapped w = Wrap(c.body, c.info, encryptor, c.length);
        EXPECT_EQ(w.result, QB_ERROR_ENCRYPT_FAILED);
        EXPECT_TRUE(w.text.empty());
        // Even on failure the length stays as passed in: the body's size, or 0 for the empty-body
        // case.
        EXPECT_EQ(w.length, c.length == UINT32_MAX ? c.body.size() : c.length);
    }
    uint32_t length = 5;
    std::unique_ptr<char[]> out;
    CAESEncryptDecrypt encryptor;
    // A null body with a non-zero length fails the same way and leaves out empty.
    EXPECT_EQ(WrapMultiSecBody(nullptr, length, key.Info({"AES"}), 1, 2, encryptor, out), QB_ERROR_ENCRYPT_FAILED);
    EXPECT_FALSE(out);
}

// SetUp wraps a door-opening request under the parameter's cipher. That leaves the salt and cipher
// label in `wrapped` for SealFor, and the key in `encryptor` for the unwrap.
class MultiSecUnwrap : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        wrapped = Wrap(OpenDoorBody(1234, 9), MultiSecTestKey::Shared().Info({GetParam()}), encryptor).text;
        ASSERT_FALSE(wrapped.empty());
    }
    // A device answer whose content is `plain` encrypted under the key and mode of `wrapped`.
    std::string Sealed(const std::string& plain) { return AnswerWithContent(SealFor(wrapped, plain)); }

    CAESEncryptDecrypt encryptor;
    std::string wrapped;
};

TEST_P(MultiSecUnwrap, HandsThePlainAnswerToTheWrappedRequest) {
    CReqGeneric request("accessControl.openDoor");
    // The array's single element is handed to the request, whose result is its params object.
    EXPECT_EQ(Unwrap(Sealed(R"([{"id":9,"result":true,"params":{"State":"Opened"}}])"), request, encryptor), 0);
    EXPECT_EQ(request.GetResult()["State"].asString(), "Opened");

    // The decrypted text ends at the first zero byte, wherever the padding starts.
    CReqGeneric padded("accessControl.openDoor");
    EXPECT_EQ(Unwrap(Sealed(std::string(R"([{"result":true}])") + '\0' + "tail"), padded, encryptor), 0);

    // A refusal comes in plain form and is parsed unchanged.
    CReqGeneric refused("accessControl.openDoor");
    // An answer without encrypted content goes to the request as it stands; this false result
    // gives 0x80000015.
    EXPECT_EQ(Unwrap(R"({"id":40,"result":false,"error":{"code":268959743}})", refused, encryptor),
              static_cast<int32_t>(0x80000015));
    CReqGeneric nullParams("accessControl.openDoor");
    // A true result with null params still counts as success.
    EXPECT_EQ(Unwrap(R"({"id":40,"result":true,"params":null})", nullParams, encryptor), 0);
}

TEST_P(MultiSecUnwrap, AnswersThatCannotBeUnwrappedGiveTheirCodes) {
    std::string notBlocks;
    // Twenty bytes are not a whole number of 16-byte AES blocks, so the Base64 decodes but cannot
    // be decrypted.
    CBase64Codec::Encode(std::string(20, 'z'), notBlocks);
    struct Case {
        const char* name;
        std::string answer;
        int32_t result;
    };
    const Case cases[] = {
        {"answer not JSON", "<html>", QB_ERROR_SECURE_ANSWER_NOT_JSON},
        {"empty content", AnswerWithContent(""), QB_ERROR_DECRYPT_FAILED},
        {"content not a text", R"({"result":true,"params":{"content":17}})", QB_ERROR_DECRYPT_FAILED},
        {"content not Base64", AnswerWithContent("%%%% ****"), QB_ERROR_DECRYPT_FAILED},
        {"content not whole blocks", AnswerWithContent(notBlocks), QB_ERROR_DECRYPT_FAILED},
        {"decrypts to no JSON", Sealed("[{ result"), -1},
        // An object instead of an array: the request is given "null", which is no true result.
        {"decrypts to an object", Sealed(R"({"result":true})"), static_cast<int32_t>(0x80000015)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReqGeneric request("accessControl.openDoor");
        EXPECT_EQ(Unwrap(c.answer, request, encryptor), c.result);
    }
    CReqGeneric request("accessControl.openDoor");
    // A null answer, a zero length and a null request each give -1.
    EXPECT_EQ(UnwrapMultiSecAnswer(nullptr, 10, &request, encryptor), -1);
    EXPECT_EQ(UnwrapMultiSecAnswer("{}", 0, &request, encryptor), -1);
    EXPECT_EQ(UnwrapMultiSecAnswer("{}", 2, nullptr, encryptor), -1);
}

// Every MultiSecUnwrap test runs once for each cipher label.
INSTANTIATE_TEST_SUITE_P(EachCipher, MultiSecUnwrap, ::testing::Values("AES", "RPAC", "ROAE"));

// Arbitrary bytes where the device's content goes, raw, as Base64 (so that they reach the
// decryption) and as sealed plain text (so that they reach the JSON reader), never crash and
// always give one of the unwrap's results.
TEST(MultiSecUnwrapRandom, ArbitraryContentNeverCrashes) {
    CAESEncryptDecrypt encryptor;
    const std::string wrapped = Wrap(OpenDoorBody(1, 2), MultiSecTestKey::Shared().Info({"RPAC"}), encryptor).text;
    ASSERT_FALSE(wrapped.empty());
    // The fixed seed makes the 1,500 rounds the same bytes on every run.
    std::mt19937 random(20240611);
    std::string bytes;
    for (int round = 0; round < 1500; ++round) {
        // Lengths from 0 to 199, so empty content occurs too.
        bytes.resize(random() % 200);
        for (auto& b : bytes) b = static_cast<char>(random());
        std::string base64;
        CBase64Codec::Encode(bytes, base64);
        // The leading "[" takes the JSON reader past the array's opening and into the arbitrary
        // bytes.
        const std::string sealed = SealFor(wrapped, "[" + bytes);
        for (const std::string& content : {bytes, base64, sealed}) {
            CReqGeneric request("accessControl.openDoor");
            const int32_t result = Unwrap(AnswerWithContent(content), request, encryptor);
            // Whatever the content, the unwrap ends in one of these four results and nothing else.
            EXPECT_TRUE(result == 0 || result == -1 || result == static_cast<int32_t>(0x80000015) ||
                        result == QB_ERROR_DECRYPT_FAILED)
                << result;
        }
        CReqGeneric request("accessControl.openDoor");
        // Arbitrary bytes as the whole answer never succeed; with zero bytes the length alone
        // gives -1.
        const int32_t whole = Unwrap(bytes, request, encryptor);
        EXPECT_NE(whole, 0);
    }
}

}  // namespace
