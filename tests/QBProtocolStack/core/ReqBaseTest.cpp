/*
 * Pins the behavior of CReqBase, the base of the requests: the envelope it writes around params,
 * and no text at all when EncodeParams returns 0. It also covers two answer rules: the base's own
 * and the one a subclass applies through OwnDecoderRule. CReqGeneric, EnumIndexToString and the
 * byte limits of Parse and ParseEx are checked on the same base. Each request goes through the
 * ReqTest fixture, which turns it into body text and feeds answer text back into Parse.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ReqGeneric.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

// A class that writes "params" : null, as the encryption-information request does.
class NullParamsRequest : public CReqBase {
public:
    using CReqBase::CReqBase;
    // A nonzero return lets the base go on and write the envelope around the null params.
    int32_t EncodeParams(Json::Value& root) override {
        root["params"] = Json::Value();
        return 1;
    }
};

class RefusingRequest : public CReqBase {
public:
    RefusingRequest() : CReqBase("a.b") {}
    // A 0 from EncodeParams makes the base produce no text.
    int32_t EncodeParams(Json::Value&) override { return 0; }
};

// A class under the own-decoder rule that reads one member of "params".
class OwnDecoderRequest : public CReqBase {
public:
    OwnDecoderRequest() : CReqBase("a.b") {}
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t value = 0;
};

}  // namespace

#include "JsonRead.h"

// When the shared rule fails, the method returns before params is read, so value keeps 0; the
// answer table expects -1 from ParseAnswer in those cases.
int32_t OwnDecoderRequest::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    value = JsonReadInt32(JsonMember(JsonMember(root, "params"), "value"));
    return 0;
}

namespace {

using ReqBaseTest = ReqTest;

// Members come out in name order. id and session are written unsigned, so 0xFFFFFFFF and
// 0x80000000 print as 4294967295 and 2147483648, and a null name gives an empty method.
TEST_F(ReqBaseTest, EncodesTheEnvelopeInByteOrder) {
    NullParamsRequest request("Security.getEncryptInfo");
    request.SetEnvelope({1234, 5, 0});
    EXPECT_EQ(EncodeBody(request),
              "{ \"id\" : 5, \"method\" : \"Security.getEncryptInfo\", \"params\" : null, \"session\" : 1234 }\n");

    request.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(request), EnvelopeBody("Security.getEncryptInfo", "null"));

    CReqBase withoutParams("global.getCurrentTime");
    withoutParams.SetEnvelope({0x80000000u, 0xFFFFFFFFu, 0});
    EXPECT_EQ(EncodeBody(withoutParams),
              "{ \"id\" : 4294967295, \"method\" : \"global.getCurrentTime\", \"session\" : 2147483648 }\n");

    CReqBase unnamed(nullptr);
    EXPECT_EQ(EncodeBody(unnamed), "{ \"id\" : 0, \"method\" : \"\", \"session\" : 0 }\n");
}

TEST_F(ReqBaseTest, RefusedParamsGiveNoText) {
    RefusingRequest request;
    request.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(request), "<none>");
}

// The params are null until SetParams. The answer's params stay available in GetResult even when
// result false fails the parse, and an answer without params leaves GetResult null.
TEST_F(ReqBaseTest, GenericRequestSendsItsParamsAndKeepsTheAnswersParams) {
    CReqGeneric request("magicBox.getDeviceType");
    request.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(request), EnvelopeBody("magicBox.getDeviceType", "null"));

    Json::Value params;
    params["name"] = "Encode";
    params["channel"] = 1;
    request.SetParams(params);
    EXPECT_EQ(EncodeBody(request), EnvelopeBody("magicBox.getDeviceType", "{ \"channel\" : 1, \"name\" : \"Encode\" }"));

    EXPECT_EQ(ParseAnswer(request, R"({"result":false,"params":{"why":"busy"}})"), kReqInvalidAnswer);
    EXPECT_EQ(JsonReadString(JsonMember(request.GetResult(), "why")), "busy");
    EXPECT_EQ(ParseAnswer(request, R"({"result":true})"), 0);
    EXPECT_TRUE(request.GetResult().isNull());
}

// Every answer under both rules; none may throw.
struct AnswerCase {
    const char* answer;
    int32_t baseRule;
    int32_t ownRule;
};

// The base rule fails with kReqInvalidAnswer and the own rule with -1, except on unparsable text,
// where both give kReqInvalidAnswer. 1 and [0] pass, while 0, "", null, {} and a missing result
// fail. params need not be an object, and bytes after the JSON are ignored.
const AnswerCase kAnswers[] = {
    {R"({"result":true})", 0, 0},
    {R"({"result":1})", 0, 0},
    {R"({"result":"false"})", 0, 0},  // a non-empty text reads as true
    {R"({"result":false})", kReqInvalidAnswer, -1},
    {R"({"result":0})", kReqInvalidAnswer, -1},
    {R"({"result":""})", kReqInvalidAnswer, -1},
    {R"({"result":null})", kReqInvalidAnswer, -1},
    {R"({"result":{}})", kReqInvalidAnswer, -1},
    {R"({"result":[0]})", 0, 0},
    {R"({})", kReqInvalidAnswer, -1},
    {R"([true])", kReqInvalidAnswer, -1},
    {R"("result")", kReqInvalidAnswer, -1},
    {R"({"params":5})", kReqInvalidAnswer, -1},
    {R"({"result":true,"params":5})", 0, 0},
    {R"({"result":true,"params":{"value":"x"}})", 0, 0},
    {R"({"result":true} trailing bytes)", 0, 0},
    {"not json", kReqInvalidAnswer, kReqInvalidAnswer},
    {"{\"result\":tru", kReqInvalidAnswer, kReqInvalidAnswer},
    {"", kReqInvalidAnswer, kReqInvalidAnswer},
};

TEST_F(ReqBaseTest, AnswerRules) {
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(c.answer);
        CReqBase base("a.b");
        OwnDecoderRequest own;
        EXPECT_NO_THROW({
            EXPECT_EQ(ParseAnswer(base, c.answer), c.baseRule);
            EXPECT_EQ(ParseAnswer(own, c.answer), c.ownRule);
        });
        // value stays 0 even for passing answers, because none of them carries an integer
        // params.value.
        EXPECT_EQ(own.value, 0);
    }
    OwnDecoderRequest own;
    EXPECT_EQ(ParseAnswer(own, R"({"result":true,"params":{"value":42}})"), 0);
    EXPECT_EQ(own.value, 42);
}

TEST_F(ReqBaseTest, ParseReadsOnlyTheGivenBytes) {
    CReqBase request("a.b");
    const std::string answer = R"({"result":true})";
    // Only the given length is read: 10 bytes cut the answer off mid-value, so it fails.
    EXPECT_EQ(request.Parse(answer.c_str(), 10), kReqInvalidAnswer);
    EXPECT_EQ(request.Parse(nullptr, 0), kReqInvalidAnswer);
    // The reader refuses nesting beyond its limit instead of throwing or exhausting the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_NO_THROW(EXPECT_EQ(ParseAnswer(request, deep), kReqInvalidAnswer));
}

TEST_F(ReqBaseTest, ParseExHandsTheBinaryPartOn) {
    struct BinaryRequest : CReqBase {
        BinaryRequest() : CReqBase("RecordUpdater.get") {}
        int32_t DecodeResultEx(const Json::Value& root, const char* data, uint32_t length) override {
            binary.assign(data, length);
            return CReqBase::DecodeResultEx(root, data, length);
        }
        std::string binary;
    } request;
    const std::string packet = std::string(R"({"result":true})") + "\x01\x02\x03";
    // The second argument is the JSON length, 15 here, and the third the count of binary bytes
    // after it, which reach DecodeResultEx. Claiming 14 cuts the JSON short and fails.
    EXPECT_EQ(request.ParseEx(packet.data(), 15, 3), 0);
    EXPECT_EQ(request.binary, "\x01\x02\x03");
    EXPECT_EQ(request.ParseEx(packet.data(), 14, 4), kReqInvalidAnswer);
}

// With true as the last argument, index 0 reads as empty even when the first word is Main. Indexes
// outside the table give empty text.
TEST(EnumIndexToStringTest, TableLookup) {
    static const char* const kTable[] = {"", "Entry", "Exit"};
    EXPECT_EQ(EnumIndexToString(1, kTable, true), "Entry");
    EXPECT_EQ(EnumIndexToString(2, kTable, true), "Exit");
    EXPECT_EQ(EnumIndexToString(0, kTable, true), "");
    EXPECT_EQ(EnumIndexToString(3, kTable, false), "");
    EXPECT_EQ(EnumIndexToString(-1, kTable, false), "");
    static const char* const kWords[] = {"Main", "Extra1"};
    EXPECT_EQ(EnumIndexToString(0, kWords, false), "Main");
    EXPECT_EQ(EnumIndexToString(0, kWords, true), "");
}

}  // namespace
