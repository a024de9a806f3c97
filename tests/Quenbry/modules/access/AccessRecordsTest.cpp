// The access-control record sets end to end through the library's exports against the emulated
// door station over real TCP on loopback: cards inserted, found page by page, updated, removed
// and cleared, with the device's store checked after each step and the finder's and updater's
// requests seen inside the secure envelope when the device offers it and plain when it does not.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "modules/access/AccessFunMdl.h"
#include "AccessRecords.h"
#include "ControlDeviceRecords.h"
#include "core/Manager.h"
#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/DeviceEmulator.h"

namespace {

using testsupport::DeviceEmulator;

std::string ProfilePath() {
    // Without QB_SOURCE_DIR the path is taken relative to the working directory.
    const char* source = std::getenv("QB_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/peers/devsim/profiles/doorstation.json";
}

DeviceEmulator& DoorStation() {
    // A function-local static: one door-station emulator is built on first use and shared by every
    // test in the run.
    static DeviceEmulator emulator([] {
        DeviceEmulator::Options options;
        options.profile = ProfilePath();
        return options;
    }());
    return emulator;
}

RecordAccessControlCard Card(const char* cardNo, const char* user) {
    RecordAccessControlCard card{};
    card.dwSize = sizeof(card);
    card.CreateTime.dwSize = sizeof(SdkTimeRecord);
    // The leading field of each time initializer is the record's size; the start is 2024-01-02
    // 03:04:05.
    card.ValidDateStart = SdkTimeRecord{32, 2024, 1, 2, 3, 4, 5, 0};
    // Stored on the device as "20301231 235959", as the first test checks.
    card.ValidDateEnd = SdkTimeRecord{32, 2030, 12, 31, 23, 59, 59, 0};
    card.Fingerprint.dwSize = sizeof(FingerprintPacket);
    std::snprintf(card.CardNo, sizeof card.CardNo, "%s", cardNo);
    std::snprintf(card.UserID, sizeof card.UserID, "%s", user);
    card.CardStatus = 0;
    // DoorCount says how many entries of Doors are used: doors 0 and 1.
    card.DoorCount = 2;
    card.Doors[0] = 0;
    card.Doors[1] = 1;
    card.IsValid = 1;
    return card;
}

// The parameter chooses whether the door station offers the secure envelope (true) or has it
// removed from its method list (false).
class AccessRecordsTest : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }

    void SetUp() override {
        // Reset clears the records and any earlier configuration, so the plain variant must remove
        // the envelope again before each login.
        DoorStation().Reset();
        if (!GetParam()) OfferNoEnvelope();
        login = testsupport::LoginAsAdmin(DoorStation().Port(), false);
        ASSERT_NE(login, nullptr);
    }

    void TearDown() override {
        if (login) QB_Logout(login);
    }

    // The same door station without "system.multiSec" in its method list.
    static void OfferNoEnvelope() {
        Json::Value profile;
        // The profile file is reread each time; a failed parse ends only this helper through
        // ASSERT_TRUE.
        std::ifstream file(ProfilePath());
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), file, &profile, nullptr));
        Json::Value services = profile["services"];
        // system is replaced by a list holding only system.listMethod, and only services is sent
        // back through configure.
        services["system"] = Json::Value(Json::arrayValue);
        services["system"].append("system.listMethod");
        Json::Value args;
        args["profile"]["services"] = services;
        DoorStation().Call("configure", args);
    }

    // The device's stored AccessControlCard set; it may be null once cleared.
    static Json::Value Cards() { return DoorStation().Call("records")["sets"]["AccessControlCard"]; }

    // Messages of this method: sent plain (outer) or inside the secure envelope (inner).
    static void CountMessages(const char* method, int& plain, int& wrapped) {
        plain = wrapped = 0;
        const Json::Value record = DoorStation().Call("record");
        for (const Json::Value& m : record["messages"]) {
            // A message can count under both: plain when it goes out as itself, wrapped when it is
            // a system.multiSec carrying it as its inner method.
            if (m["method"].asString() == method) ++plain;
            if (m["method"].asString() == "system.multiSec" && m["inner"]["method"].asString() == method) ++wrapped;
        }
    }

    bool Control(int32_t type, RecordOperationParam* operation, ControlDeviceOutput* output) {
        ControlDeviceInput input{sizeof(ControlDeviceInput), type, operation};
        // The test's own input record is passed where the export takes QB_ControlTypeParam; true
        // only when the export returns 1.
        return QB_ControlDevice(login, reinterpret_cast<const QB_ControlTypeParam*>(&input), output, 0) == 1;
    }

    int32_t Insert(RecordAccessControlCard& card) {
        RecordOperationParam operation{sizeof(RecordOperationParam), RECORD_TYPE_ACCESS_CONTROL_CARD, &card,
                                       static_cast<int32_t>(sizeof(card))};
        ControlDeviceOutput output{};
        output.dwSize = sizeof(output);
        // -7 shows an output the library never filled; the device's record number replaces it.
        output.RecNo = -7;
        // EXPECT rather than ASSERT lets the caller keep going and see the returned number.
        EXPECT_TRUE(Control(RECORD_OPERATION_INSERT, &operation, &output)) << std::hex << QB_GetLastError();
        return output.RecNo;
    }

    void* login = nullptr;
};

TEST_P(AccessRecordsTest, InsertFindPageByPageUpdateRemoveClear) {
    const bool secure = GetParam();
    RecordAccessControlCard cards[3] = {Card("1001", "u1"), Card("1002", "u2"), Card("1003", "u3")};
    std::vector<int32_t> recNos;
    for (RecordAccessControlCard& card : cards) recNos.push_back(Insert(card));
    // The device numbers records in insertion order from 1.
    EXPECT_EQ(recNos, (std::vector<int32_t>{1, 2, 3}));
    Json::Value stored = Cards();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1]["CardNo"].asString(), "1002");
    EXPECT_EQ(stored[1]["ValidDateEnd"].asString(), "20301231 235959");
    // Passes when the stored card has no RecNo, or has RecNo 1.
    EXPECT_FALSE(stored[0].isMember("RecNo") && stored[0]["RecNo"].asInt() != 1);

    // Find: the total, then two pages of 2 and 1.
    RecordFinderStartParam start{sizeof(RecordFinderStartParam), RECORD_TYPE_ACCESS_CONTROL_CARD, nullptr};
    uint32_t startOut = 4;
    // A null output in this place is refused with QB_ERROR_INVALID_PARAM, as the refusals test
    // shows, so a value is passed.
    void* find = QB_FindRecordSet(login, reinterpret_cast<const QB_AccessRecordFindParam*>(&start), &startOut, 0);
    ASSERT_NE(find, nullptr) << std::hex << QB_GetLastError();
    // Count starts at -1, so reading 3 shows the call wrote it.
    RecordFinderQuerySizeResult size{sizeof(RecordFinderQuerySizeResult), -1};
    ASSERT_EQ(QB_QueryRecordSetSize(find, nullptr, reinterpret_cast<int32_t*>(&size), 0), 1);
    EXPECT_EQ(size.Count, 3);

    // The host sets the sizes of its records and of their nested time records.
    RecordAccessControlCard found[2] = {Card("", ""), Card("", "")};
    // Dates are zeroed apart from their size field, so the 2024 read back must come from the
    // device.
    for (RecordAccessControlCard& f : found) f.ValidDateStart = SdkTimeRecord{32, 0, 0, 0, 0, 0, 0, 0};
    RecordFinderNextParam next{sizeof(RecordFinderNextParam), 2};
    // Capacity 2 and Returned starting at -1; with three cards the first page returns 2 and the
    // second 1.
    RecordFinderNextResult page{sizeof(RecordFinderNextResult), found, 2, -1};
    auto* pageOut = reinterpret_cast<QB_AccessRecordFindResult*>(&page);
    ASSERT_EQ(QB_FindNextRecordSet(find, reinterpret_cast<int32_t*>(&next), pageOut, 0), 1);
    ASSERT_EQ(page.Returned, 2);
    EXPECT_STREQ(found[0].CardNo, "1001");
    EXPECT_STREQ(found[1].CardNo, "1002");
    EXPECT_EQ(found[1].RecNo, 2);
    EXPECT_EQ(found[1].DoorCount, 2);
    EXPECT_EQ(found[1].ValidDateStart.year, 2024);
    EXPECT_EQ(found[1].ValidDateStart.second, 5);
    ASSERT_EQ(QB_FindNextRecordSet(find, reinterpret_cast<int32_t*>(&next), pageOut, 0), 1);
    ASSERT_EQ(page.Returned, 1);
    EXPECT_STREQ(found[0].CardNo, "1003");
    EXPECT_EQ(QB_FindCloseRecordSet(find), 1);
    // A finder is gone once closed, so a second close fails with QB_ERROR_INVALID_HANDLE.
    EXPECT_EQ(QB_FindCloseRecordSet(find), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);

    // Update the second card.
    RecordAccessControlCard changed = Card("1002", "u2");
    // The update names its target by RecNo 2 and needs no output record.
    changed.RecNo = 2;
    std::snprintf(changed.CardName, sizeof changed.CardName, "Lobby");
    RecordOperationParam update{sizeof(RecordOperationParam), RECORD_TYPE_ACCESS_CONTROL_CARD, &changed, 0};
    ASSERT_TRUE(Control(RECORD_OPERATION_UPDATE, &update, nullptr)) << std::hex << QB_GetLastError();
    stored = Cards();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1]["CardName"].asString(), "Lobby");

    // Remove the first, then clear.
    int32_t removeNo = 1;
    // Remove's payload is just the record number, 4 bytes.
    RecordOperationParam remove{sizeof(RecordOperationParam), RECORD_TYPE_ACCESS_CONTROL_CARD, &removeNo, 4};
    ASSERT_TRUE(Control(RECORD_OPERATION_REMOVE, &remove, nullptr));
    stored = Cards();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["CardNo"].asString(), "1002");
    RecordOperationParam clear{sizeof(RecordOperationParam), RECORD_TYPE_ACCESS_CONTROL_CARD, nullptr, 0};
    ASSERT_TRUE(Control(RECORD_OPERATION_CLEAR, &clear, nullptr));
    // Once cleared, the set may come back either missing or empty.
    EXPECT_TRUE(Cards().isNull() || Cards().empty());

    // The finder's and updater's secured methods went inside the envelope exactly when offered.
    struct Expect {
        const char* method;
        int count;
    };
    // Three inserts, one each of update, remove and clear, and for the finder one start, two
    // doFind calls for the two pages and one stop.
    for (const Expect& e : {Expect{"RecordUpdater.insert", 3}, Expect{"RecordUpdater.update", 1},
                            Expect{"RecordUpdater.remove", 1}, Expect{"RecordUpdater.clear", 1},
                            Expect{"RecordFinder.startFind", 1}, Expect{"RecordFinder.doFind", 2},
                            Expect{"RecordFinder.stopFind", 1}}) {
        SCOPED_TRACE(e.method);
        int plain = 0, wrapped = 0;
        CountMessages(e.method, plain, wrapped);
        EXPECT_EQ(plain, secure ? 0 : e.count);
        EXPECT_EQ(wrapped, secure ? e.count : 0);
    }
    int plain = 0, wrapped = 0;
    // getQuerySize goes out plain exactly once in both variants.
    CountMessages("RecordFinder.getQuerySize", plain, wrapped);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(wrapped, 0);
}

TEST_P(AccessRecordsTest, APageLargerThanTheCallersArrayReturnsWhatTheArrayHolds) {
    RecordAccessControlCard cards[2] = {Card("2001", "a"), Card("2002", "b")};
    for (RecordAccessControlCard& card : cards) Insert(card);
    // This time the finder starts with a find condition instead of none.
    FindConditionAccessControlCard condition{sizeof(condition), "", "", 1};
    RecordFinderStartParam start{sizeof(RecordFinderStartParam), RECORD_TYPE_ACCESS_CONTROL_CARD, &condition};
    uint32_t startOut = 4;
    void* find = QB_FindRecordSet(login, reinterpret_cast<const QB_AccessRecordFindParam*>(&start), &startOut, 0);
    ASSERT_NE(find, nullptr);
    RecordAccessControlCard one{};
    one.dwSize = sizeof(one);
    RecordFinderNextParam next{sizeof(RecordFinderNextParam), 2};
    // The page asks for 2 but the array holds 1, so Returned is 1 and the card is the first
    // inserted.
    RecordFinderNextResult page{sizeof(RecordFinderNextResult), &one, 1, -1};
    ASSERT_EQ(QB_FindNextRecordSet(find, reinterpret_cast<int32_t*>(&next),
                                   reinterpret_cast<QB_AccessRecordFindResult*>(&page), 0),
              1);
    EXPECT_EQ(page.Returned, 1);
    EXPECT_STREQ(one.CardNo, "2001");
    // A capacity of 0 succeeds with nothing returned.
    page.MaxCount = 0;
    ASSERT_EQ(QB_FindNextRecordSet(find, reinterpret_cast<int32_t*>(&next),
                                   reinterpret_cast<QB_AccessRecordFindResult*>(&page), 0),
              1);
    EXPECT_EQ(page.Returned, 0);
    EXPECT_EQ(QB_FindCloseRecordSet(find), 1);
}

TEST_P(AccessRecordsTest, RefusalsAndHandlesOfALoggedOutDevice) {
    RecordFinderStartParam start{sizeof(RecordFinderStartParam), RECORD_TYPE_HOLIDAY, nullptr};
    // Without the output value the finder is refused; with it, the same holiday finder opens.
    EXPECT_EQ(QB_FindRecordSet(login, reinterpret_cast<const QB_AccessRecordFindParam*>(&start), nullptr, 0), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    uint32_t startOut = 4;
    void* find = QB_FindRecordSet(login, reinterpret_cast<const QB_AccessRecordFindParam*>(&start), &startOut, 0);
    ASSERT_NE(find, nullptr);
    // Insert without a result record is refused before anything is sent.
    RecordAccessControlCard card = Card("3001", "x");
    RecordOperationParam operation{sizeof(RecordOperationParam), RECORD_TYPE_ACCESS_CONTROL_CARD, &card, 0};
    // Insert reports its record number through the output record, so a null output is rejected.
    EXPECT_FALSE(Control(RECORD_OPERATION_INSERT, &operation, nullptr));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);

    ASSERT_EQ(QB_Logout(login), 1);
    void* gone = login;
    // login is cleared so TearDown does not log out twice; gone keeps the old handle for the stale
    // calls.
    login = nullptr;
    RecordFinderQuerySizeResult size{sizeof(size), 0};
    // A finder opened on the logged-out device becomes invalid with it.
    EXPECT_EQ(QB_QueryRecordSetSize(find, nullptr, reinterpret_cast<int32_t*>(&size), 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_InsertAccessControlCards(gone, 1, reinterpret_cast<const QB_AccessCard*>(&card), &size.Count, 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

TEST_P(AccessRecordsTest, CardsInsertedInBulkCarryTheirFingerprintsAsOneAttachment) {
    RecordAccessControlCard cards[3] = {Card("4001", "a"), Card("4002", "b"), Card("4003", "c")};
    std::vector<uint8_t> templates(200);
    // Bytes 0 to 199.
    for (size_t i = 0; i < templates.size(); ++i) templates[i] = static_cast<uint8_t>(i);
    // Only the second card carries fingerprints: two templates of 100 bytes each, 200 bytes in all
    // from templates.
    cards[1].FingerprintExtended = 1;
    cards[1].Extended.Length = 100;
    cards[1].Extended.Count = 2;
    cards[1].Extended.data = templates.data();
    int32_t recNos[3] = {-1, -1, -1};
    // All three cards go in one call; recNos receives their record numbers in order.
    ASSERT_EQ(QB_InsertAccessControlCards(login, 3, reinterpret_cast<const QB_AccessCard*>(cards), recNos, 0), 1)
        << std::hex << QB_GetLastError();
    EXPECT_EQ(recNos[0], 1);
    EXPECT_EQ(recNos[2], 3);
    EXPECT_EQ(Cards().size(), 3u);
    const Json::Value record = DoorStation().Call("record");
    int inserts = 0;
    for (const Json::Value& m : record["messages"]) {
        if (m["method"].asString() != "AccessCardManager.insertCards") continue;
        ++inserts;
        // One insertCards message carries all 200 template bytes as its attachment, with length
        // 200 in its parameters.
        EXPECT_EQ(m["json"]["params"]["length"].asInt(), 200);
        EXPECT_EQ(m["binary"].asString().size(), 268u);  // base64 of 200 bytes
    }
    EXPECT_EQ(inserts, 1);
    // The emulator records each card number whose repeat entry was cleared; 4002 comes first.
    EXPECT_EQ(QB_ClearRepeatEnter(login, "4002", 0), 1);
    EXPECT_EQ(DoorStation().Call("records")["repeat_enter_cleared"][0].asString(), "4002");
}

// The instances are named Secure for true and Plain for false.
INSTANTIATE_TEST_SUITE_P(Envelope, AccessRecordsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Secure" : "Plain"; });

}  // namespace
