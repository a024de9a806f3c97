// Bodies and answers of the restart, power-off and firmware upgrade requests: none of them
// carries params except the piece sizes of "upgrader.appendData", and every answer is read
// under the own-decoder rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "QBProtocolStack/ReqTestFixture.h"
#include "magicBox/ReqMagicBoxMaintenance.h"
#include "upgrader/ReqUpgrader.h"

namespace {

using MaintenanceRequestsTest = ReqTest;

// Each pass builds a fresh request from makers[i] and names it with methods[i], so the two arrays
// must keep the same order and length; the loop runs over makers and indexes methods with the same
// i.
TEST_F(MaintenanceRequestsTest, PlainRequestsSendNoParamsAndNeedResultTrue) {
    const std::function<std::unique_ptr<CReqBase>()> makers[] = {
        [] { return std::make_unique<CReqMagicBoxDestroy2>(); },
        [] { return std::make_unique<CReqMagicBoxReboot>(); },
        [] { return std::make_unique<CReqMagicBoxShutdown>(); },
        [] { return std::make_unique<CReqUpgraderPrepare>(); },
        [] { return std::make_unique<CReqUpgraderExecute>(); },
        [] { return std::make_unique<CReqUpgraderCancel>(); },
        [] { return std::make_unique<CReqUpgraderDestroy>(); },
    };
    const char* const methods[] = {"magicBox.destroy", "magicBox.reboot",  "magicBox.shutdown", "upgrader.prepare",
                                   "upgrader.execute", "upgrader.cancel", "upgrader.destroy"};
    for (size_t i = 0; i < std::size(makers); ++i) {
        std::unique_ptr<CReqBase> request = makers[i]();
        request->SetEnvelope(kEnvelope);
        // The empty second argument means the body carries no params member beyond the envelope.
        EXPECT_EQ(EncodeBody(*request), EnvelopeBody(methods[i], "")) << methods[i];
        // The answer rule for all seven requests: "result" true gives 0, "result" false gives -1,
        // and an answer without "result" also gives -1, even when it carries a params object.
        EXPECT_EQ(ParseAnswer(*request, R"({"result":true})"), 0) << methods[i];
        EXPECT_EQ(ParseAnswer(*request, R"({"result":false})"), -1) << methods[i];
        EXPECT_EQ(ParseAnswer(*request, R"({"params":{}})"), -1) << methods[i];
    }
}

// Both factory requests send no params and read the object id from the numeric "result" of the
// answer.
TEST_F(MaintenanceRequestsTest, FactoriesGiveTheObjectId) {
    CReqMagicBoxFactoryInstance2 magicBox;
    magicBox.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(magicBox), EnvelopeBody("magicBox.factory.instance", ""));
    // Here the number 31 in "result" is parsed with 0 and then kept as ObjectId() 31.
    EXPECT_EQ(ParseAnswer(magicBox, R"({"result":31})"), 0);
    EXPECT_EQ(magicBox.ObjectId(), 31u);
    CReqUpgraderFactoryInstance upgrader;
    upgrader.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(upgrader), EnvelopeBody("upgrader.factory.instance", ""));
    // For the upgrader factory, a "result" of 0 counts as failure, as does a boolean false; only a
    // non-zero number such as 9 is taken as the id.
    EXPECT_EQ(ParseAnswer(upgrader, R"({"result":0})"), -1);
    EXPECT_EQ(ParseAnswer(upgrader, R"({"result":false})"), -1);
    EXPECT_EQ(ParseAnswer(upgrader, R"({"result":9})"), 0);
    EXPECT_EQ(upgrader.ObjectId(), 9u);
}

TEST_F(MaintenanceRequestsTest, AppendDataSendsThePieceAndTotalLengths) {
    CReqUpgraderAppendData append;
    // The piece length 16384 and the total 5000000 are written as "length" and "totalLength" in
    // that order, with the spacing the expected text shows.
    append.SetParams(kEnvelope, 16384, 5000000);
    EXPECT_EQ(EncodeBody(append), EnvelopeBody("upgrader.appendData", R"({ "length" : 16384, "totalLength" : 5000000 })"));
    EXPECT_EQ(ParseAnswer(append, R"({"result":false})"), -1);
}

// A successful getState answer fills a result block whose dwSize becomes 284 once a params object
// is read; the words of "State" map to UPGRADE_STATE_ values.
TEST_F(MaintenanceRequestsTest, StateAnswers) {
    CReqUpgraderGetState state;
    state.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(state), EnvelopeBody("upgrader.getState", ""));
    EXPECT_EQ(ParseAnswer(state, R"({"result":true,"params":{"State":"Upgrading","Progress":42,"File":"fw/main.bin"}})"), 0);
    EXPECT_EQ(state.GetResult().dwSize, 284u);
    EXPECT_EQ(state.GetResult().state, UPGRADE_STATE_UPGRADING);
    EXPECT_EQ(state.GetResult().progress, 42);
    EXPECT_STREQ(state.GetResult().file, "fw/main.bin");

    // Each row gives an answer, the parse return expected, and the dwSize and state expected in
    // the block after that parse.
    struct Case {
        const char* answer;
        int32_t result;
        uint32_t size;
        int32_t state;
    };
    // An unknown state word or a numeric State leaves state 0, a non-number Progress leaves
    // progress 0, params that are missing or not an object leave dwSize 0, and result false gives
    // -1 without reading params.
    const Case cases[] = {
        {R"({"result":true,"params":{"State":"NotEnoughMemory"}})", 0, 284, UPGRADE_STATE_NOT_ENOUGH_MEMORY},
        {R"({"result":true,"params":{"State":"Rebooting","Progress":"x"}})", 0, 284, 0},  // unknown word: 0
        {R"({"result":true,"params":{"State":7}})", 0, 284, 0},
        {R"({"result":true})", 0, 0, 0},                   // no params: the block stays zero
        {R"({"result":true,"params":[1]})", 0, 0, 0},
        {R"({"result":false,"params":{"State":"Failed"}})", -1, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh request per row keeps an earlier parse from leaving values in the block.
        CReqUpgraderGetState fresh;
        EXPECT_EQ(ParseAnswer(fresh, c.answer), c.result) << c.answer;
        EXPECT_EQ(fresh.GetResult().dwSize, c.size) << c.answer;
        EXPECT_EQ(fresh.GetResult().state, c.state) << c.answer;
        // No row carries a usable numeric Progress, so progress stays 0 in every case.
        EXPECT_EQ(fresh.GetResult().progress, 0) << c.answer;
    }

    // A file name longer than the block holds keeps whole characters only.
    CReqUpgraderGetState longName;
    // The name is 258 ASCII characters followed by one two-byte UTF-8 character, which runs past
    // the end of the block's file field.
    const std::string name = std::string(258, 'f') + "\xc3\xa9";
    EXPECT_EQ(ParseAnswer(longName, R"({"result":true,"params":{"File":")" + name + R"("}})"), 0);
    // The two-byte character is dropped whole rather than cut in half, leaving only the 258 'f'
    // characters.
    EXPECT_EQ(std::string(longName.GetResult().file), std::string(258, 'f'));
}

}  // namespace
