// The card queries, the magicBox counts the matrix status uses, and the base information copier.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ParamConvert.h"
#include "magicBox/ReqMagicBoxGetCPUCount.h"
#include "magicBox/ReqMagicBoxGetCPUUsage.h"
#include "magicBox/ReqMagicBoxGetMachineName.h"
#include "matrix/ReqMatrixGetCardInfo.h"
#include "matrix/ReqMatrixGetCards.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using MatrixRequestsTest = ReqTest;

// Both parameterless queries encode an empty params part. The card query puts its argument under
// "card", and the CPU-usage query puts its argument under "index".
TEST_F(MatrixRequestsTest, BodiesOfTheParameterlessQueriesAndTheCardQuery) {
    CReqMatrixGetCards cards;
    cards.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(cards), EnvelopeBody("matrix.getCards", ""));
    CReqMagicBoxGetCPUCount cpus;
    cpus.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(cpus), EnvelopeBody("magicBox.getCPUCount", ""));
    CReqMatrixGetCardInfo info;
    info.SetParams(kEnvelope, 3);
    EXPECT_EQ(EncodeBody(info), EnvelopeBody("matrix.getCardInfo", R"({ "card" : 3 })"));
    CReqMagicBoxGetCPUUsage usage;
    usage.SetParams(kEnvelope, 1);
    EXPECT_EQ(EncodeBody(usage), EnvelopeBody("magicBox.getCPUUsage", R"({ "index" : 1 })"));
}

// A refused answer returns -1 and keeps the earlier value, so CardCount still reads 2 after the
// false answer that carries 5. An answer without "result" is refused like a false one. A name
// missing from params parses to an empty string instead of failing.
TEST_F(MatrixRequestsTest, CountsAndNamesReadTheirMemberOrRefuse) {
    CReqMatrixGetCards cards;
    EXPECT_EQ(ParseAnswer(cards, R"({"result":true,"params":{"cards":2}})"), 0);
    EXPECT_EQ(cards.CardCount(), 2);
    EXPECT_EQ(ParseAnswer(cards, R"({"result":false,"params":{"cards":5}})"), -1);
    EXPECT_EQ(cards.CardCount(), 2);
    CReqMagicBoxGetCPUCount cpus;
    EXPECT_EQ(ParseAnswer(cpus, R"({"params":{"count":4}})"), -1);
    EXPECT_EQ(ParseAnswer(cpus, R"({"result":true,"params":{"count":4}})"), 0);
    EXPECT_EQ(cpus.Count(), 4);
    CReqMagicBoxGetMachineName name;
    EXPECT_EQ(ParseAnswer(name, R"({"result":true,"params":{}})"), 0);
    EXPECT_EQ(name.Name(), "");
    EXPECT_EQ(ParseAnswer(name, R"({"result":true,"params":{"name":"wall-3"}})"), 0);
    EXPECT_EQ(name.Name(), "wall-3");
}

TEST_F(MatrixRequestsTest, CardInfoWords) {
    CReqMatrixGetCardInfo request;
    // Mixed spellings pin down the word tables: "High" sets definition 1 here, while lower-case
    // "high" in the loop below gives 0.
    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":{"info":{
        "Type":["Input","Decode","input"],"Interface":"HDMI","Definition":"High",
        "VideoInputChannels":8,"AudioInputChannels":2,"VideoOutputChannels":1,"AudioOutputChannels":3,
        "VideoEncodeChannels":4,"AudioEncodeChannels":5,"VideoDecodeChannels":6,"AudioDecodeChannels":7,
        "Address":"10.0.0.9","Port":37777,"Status":"IPConflict"}}})"),
              0);
    const MatrixCardInfo& info = request.Info();
    // A parsed info object reports a 116-byte record. The answer without info further down leaves
    // dwSize at 0, and the copier at the end relies on that.
    EXPECT_EQ(info.dwSize, 116u);
    EXPECT_EQ(info.nType, 9u);
    EXPECT_STREQ(info.szInterface, "HDMI");
    EXPECT_EQ(info.nDefinition, 1);
    EXPECT_EQ(info.nVideoInputChannels, 8);
    EXPECT_EQ(info.nAudioDecodeChannels, 7);
    EXPECT_STREQ(info.szAddress, "10.0.0.9");
    EXPECT_EQ(info.nPort, 37777);
    // "IPConflict" maps to status 3. The loop below maps "Upgrading" to 4 and an unknown word such
    // as "Sleeping" to 0.
    EXPECT_EQ(info.nStatus, 3);

    struct Case {
        const char* info;
        int32_t definition;
        int32_t status;
    };
    for (const Case& c : {Case{R"({"Definition":"high","Status":"Sleeping"})", 0, 0},
                          Case{R"({"Definition":"Standard","Status":"Upgrading"})", 0, 4}}) {
        CReqMatrixGetCardInfo words;
        // Each case wraps a bare info object in a successful answer, so only the definition and
        // status words differ between runs.
        ASSERT_EQ(ParseAnswer(words, std::string(R"({"result":true,"params":{"info":)") + c.info + "}}"), 0);
        EXPECT_EQ(words.Info().nDefinition, c.definition) << c.info;
        EXPECT_EQ(words.Info().nStatus, c.status) << c.info;
    }

    CReqMatrixGetCardInfo empty;
    EXPECT_EQ(ParseAnswer(empty, R"({"result":true,"params":{}})"), 0);
    EXPECT_EQ(empty.Info().dwSize, 0u);
    // The host record gets its full size and a port of 77, so any copy from the card would be
    // visible.
    MatrixCardInfo host{};
    host.dwSize = sizeof host;
    host.nPort = 77;
    // The source's dwSize of 0 covers no field, so the host record keeps every value it had.
    ParamConvertMatrixCardInfo(&empty.Info(), &host);
    EXPECT_EQ(host.nPort, 77) << "a card without info reaches nothing of the host's record";
}

// Builds a zeroed base record in which the record, both channel lists, the output list and every
// item carry their own full size, so a copier sees every part as present. The memset comes first,
// so the size fields are the only nonzero bytes.
std::unique_ptr<MatrixBaseInfo> FullBaseInfo() {
    auto info = std::make_unique<MatrixBaseInfo>();
    std::memset(info.get(), 0, sizeof(MatrixBaseInfo));
    info->dwSize = sizeof(MatrixBaseInfo);
    for (MatrixChannelList* list : {&info->stuInputs, &info->stuRemoteDecodes}) {
        list->dwSize = sizeof(MatrixChannelList);
        for (auto& item : list->stuItems) item.dwSize = sizeof(MatrixChannelItem);
    }
    info->stuOutputs.dwSize = sizeof(MatrixOutputList);
    for (auto& item : info->stuOutputs.stuItems) item.dwSize = sizeof(MatrixOutputItem);
    return info;
}

TEST(ParamConvertMatrixBaseInfoTest, ListsAndItemsAreCopiedOnlyWhenBothSidesHoldThemAll) {
    // The source sets distinct values in every list, including slot 1499 of the input list and a
    // full output item, so each list's copy can be checked on its own.
    auto source = FullBaseInfo();
    source->stuInputs.nCount = 3;
    source->stuInputs.stuItems[1499].nChannel = 1531;
    source->stuRemoteDecodes.nCount = 2;
    source->stuRemoteDecodes.stuItems[1].nChannel = 9;
    source->stuOutputs.nCount = 1;
    source->stuOutputs.stuItems[0] = MatrixOutputItem{sizeof(MatrixOutputItem), 64, 2, {4, 9}, 16};

    auto whole = FullBaseInfo();
    // With both sides at full size, every count and item arrives, down to the last input slot.
    ParamConvertMatrixBaseInfo(source.get(), whole.get());
    EXPECT_EQ(whole->stuInputs.nCount, 3);
    EXPECT_EQ(whole->stuInputs.stuItems[1499].nChannel, 1531);
    EXPECT_EQ(whole->stuRemoteDecodes.stuItems[1].nChannel, 9);
    EXPECT_EQ(whole->stuOutputs.stuItems[0].nSplitModes[1], 9);
    EXPECT_EQ(whole->stuOutputs.stuItems[0].nDisplaySources, 16);

    // An input list of 12000 bytes holds no 1500 items: its count comes, its items do not; the
    // later lists move by the 8 bytes the shorter list lacks, and the record must cover that.
    auto shortList = FullBaseInfo();
    shortList->stuInputs.dwSize = 12000;
    ParamConvertMatrixBaseInfo(source.get(), shortList.get());
    EXPECT_EQ(shortList->stuInputs.nCount, 3);
    EXPECT_EQ(shortList->stuInputs.stuItems[1499].nChannel, 0);

    // A record that ends inside the output list takes the channel lists only.
    auto cut = FullBaseInfo();
    // The record ends 100 bytes into stuOutputs, so the output list is only partly covered and its
    // count stays 0. The remote-decode list before it is fully covered and still receives its
    // count of 2.
    cut->dwSize = offsetof(MatrixBaseInfo, stuOutputs) + 100;
    ParamConvertMatrixBaseInfo(source.get(), cut.get());
    EXPECT_EQ(cut->stuRemoteDecodes.nCount, 2);
    EXPECT_EQ(cut->stuOutputs.nCount, 0);
}

// Each status part is checked against its own dwSize. The 12-byte memory part takes nTotal but not
// nFree. The CPU part after it still copies fully, because the record size is cut by the same 4
// bytes.
TEST(ParamConvertMatrixStatusTest, PartsCountWithTheirOwnSizes) {
    int32_t usages[2] = {};
    MatrixStatusInfo source{};
    source.dwSize = sizeof source;
    source.stuMemory = {sizeof(MatrixMemoryStatus), 1, 1000, 400};
    source.stuCpu = {sizeof(MatrixCpuStatus), 1, usages, 2, 2};
    source.stuPower = {sizeof(MatrixPowerStatus), 1, 0, {1, 0, 1, 1}};
    MatrixStatusInfo destination{};
    destination.dwSize = sizeof destination;
    destination.stuMemory.dwSize = 12;  // ends before nFree
    destination.stuCpu.dwSize = sizeof(MatrixCpuStatus);
    destination.stuPower.dwSize = sizeof(MatrixPowerStatus);
    destination.dwSize -= 4;  // the shorter memory part moves every later part by 4
    ParamConvertMatrixStatus(&source, &destination);
    EXPECT_EQ(destination.stuMemory.nTotal, 1000u);
    EXPECT_EQ(destination.stuMemory.nFree, 0u);
    // The usage pointer is copied as a pointer, so the destination refers to the caller's usages
    // array, and nReturned takes the source's 2.
    EXPECT_EQ(destination.stuCpu.pUsages, usages);
    EXPECT_EQ(destination.stuCpu.nReturned, 2);
}

}  // namespace
