// The record finder and updater requests: their bodies, their answers, the JSON form of the
// record sets and the versioned copies of the host's records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ParamConvert.h"
#include "records/RecordCodecs.h"
#include "recordFinder/ReqRecordFinderDestroy.h"
#include "recordFinder/ReqRecordFinderDoFind.h"
#include "recordFinder/ReqRecordFinderFactoryCreate.h"
#include "recordFinder/ReqRecordFinderGetQuerySize.h"
#include "recordFinder/ReqRecordFinderStartFind.h"
#include "recordUpdater/ReqRecordUpdater.h"
#include "recordUpdater/ReqRecordUpdaterFactoryInstance.h"
#include "recordUpdater/ReqRecordUpdaterGet.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

// For each test the fixture sets TZ to UTC and calls tzset so the C library re-reads it.
// Afterwards it restores the saved zone, or removes TZ if none was set. Expectations such as epoch
// seconds and a CreateTime of 0 turning into the year 1970 depend on this.
class RecordRequestsTest : public ReqTest {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        hadZone = zone != nullptr;
        if (zone) savedZone = zone;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadZone)
            setenv("TZ", savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool hadZone = false;
    std::string savedZone;
};

// Card returns a zeroed card passed through PrepareRecord for the card type. It is the starting
// record for the card cases below.
RecordAccessControlCard Card() {
    RecordAccessControlCard card{};
    PrepareRecord(RECORD_TYPE_ACCESS_CONTROL_CARD, &card);
    return card;
}

// The record set's name comes from the type. The QR-code type has no finder name, so the finder
// sends "name" : null, yet the updater names it. The user-state type gives the updater a body of
// null altogether.
TEST_F(RecordRequestsTest, FactoryBodiesNameTheRecordSet) {
    CReqRecordFinderFactoryCreate create;
    create.SetParams(kEnvelope, RECORD_TYPE_ACCESS_CONTROL_CARD);
    EXPECT_EQ(EncodeBody(create), EnvelopeBody("RecordFinder.factory.create", R"({ "name" : "AccessControlCard" })"));
    CReqRecordFinderFactoryCreate unknown;
    unknown.SetParams(kEnvelope, RECORD_TYPE_ACCESS_QR_CODE);
    EXPECT_EQ(EncodeBody(unknown), EnvelopeBody("RecordFinder.factory.create", R"({ "name" : null })"));
    // For the finder factory, a nonzero result is the object id and a result of 0 is refused with
    // -1.
    EXPECT_EQ(ParseAnswer(create, R"({"result": 9})"), 0);
    EXPECT_EQ(create.ObjectId(), 9u);
    EXPECT_EQ(ParseAnswer(unknown, R"({"result": 0})"), -1);

    CReqRecordUpdaterFactoryInstance qr;
    qr.SetParams(kEnvelope, RECORD_TYPE_ACCESS_QR_CODE);
    EXPECT_EQ(EncodeBody(qr), EnvelopeBody("RecordUpdater.factory.instance", R"({ "name" : "AccessQRCode" })"));
    CReqRecordUpdaterFactoryInstance userState;
    userState.SetParams(kEnvelope, RECORD_TYPE_REGISTAR_USER_STATE);
    EXPECT_EQ(EncodeBody(userState), EnvelopeBody("RecordUpdater.factory.instance", "null"));
}

// A null condition gives "condition" : null. So does a type that does not match the condition's
// record, as with type 4 and a card condition. So does a user state of 7, whose value has no word.
TEST_F(RecordRequestsTest, StartFindConditions) {
    FindConditionAccessControlCard card{sizeof(card), "12", "u", 1};
    FindConditionVideoTalkLog log{};
    log.CallTypeEnable = 1;
    log.CallTypeCount = 4;
    // The four call types 2, 2, 1 and 7 yield only two words, so the repeated 2 and the unknown 7
    // add nothing.
    log.CallTypes[0] = 2;
    log.CallTypes[1] = 2;
    log.CallTypes[2] = 1;
    log.CallTypes[3] = 7;
    FindConditionRegistarUserState state{};
    state.VideoTalkStateEnable = 1;
    state.VideoTalkState = 1;
    FindConditionRegistarUserState stateOut = state;
    stateOut.VideoTalkState = 7;
    FindConditionTimeRange noTime{};
    FindConditionAccessControlCardRec swipe{};
    // Worked example in UTC: 2019-03-07 08:05:00 is 1551945900 seconds (1551916800 for midnight
    // plus 29100), and 2019-03-08 00:00:00 is 1552003200.
    swipe.TimeEnable = 1;
    swipe.StartTime = SdkTimeRecord{32, 2019, 3, 7, 8, 5, 0, 0};
    swipe.EndTime = SdkTimeRecord{32, 2019, 3, 8, 0, 0, 0, 0};
    struct Case {
        int32_t type;
        const void* condition;
        const char* params;
    };
    const Case cases[] = {
        {1, &card, R"({ "condition" : { "CardNo" : "12", "IsValid" : true, "UserID" : "u" } })"},
        {1, nullptr, R"({ "condition" : null })"},
        {4, &card, R"({ "condition" : null })"},
        {6, &log, R"({ "condition" : { "CallType" : [ "Outgoing", "Incoming" ] } })"},
        {7, &state, R"({ "condition" : { "VideoTalkState" : 0 } })"},
        {7, &stateOut, R"({ "condition" : null })"},
        {3, &swipe, R"({ "condition" : { "CreateTime" : [ 1551945900, 1552003200 ] } })"},
        {8, &noTime, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        CReqRecordFinderStartFind find;
        find.SetParams(kEnvelope, c.type, c.condition);
        EXPECT_EQ(EncodeBody(find), EnvelopeBody("RecordFinder.startFind", c.params));
    }
}

TEST_F(RecordRequestsTest, DoFindDecodesAndCopiesAtTheHostsStride) {
    CReqRecordFinderDoFind find;
    // The count of 5 becomes the "count" in the body. The answer below then has three records
    // while the host array takes only two.
    find.SetParams(kEnvelope, RECORD_TYPE_ACCESS_CONTROL_CARD, 5);
    EXPECT_EQ(EncodeBody(find), EnvelopeBody("RecordFinder.doFind", R"({ "count" : 5 })"));
    // The first record carries 40 doors, a CardStatus of 3, compact date text and a CreateTime of
    // 0. The second record carries a fingerprint packet header.
    ASSERT_EQ(ParseAnswer(find, R"({"result": true, "params": {"found": 3, "records": [
        {"RecNo": 4, "CardNo": "A", "CardStatus": 3, "Doors": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,
         21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40], "ValidDateStart": "20190307 080500",
         "CreateTime": 0},
        {"RecNo": 5, "CardNo": "B", "FingerprintPacket": {"Length": 498, "Count": 2}},
        {"RecNo": 6, "CardNo": "C"}]}})"),
              0);
    RecordAccessControlCard cards[3] = {Card(), Card(), Card()};
    // The element is still counted in Returned, but its fields, including CardNo, keep what the
    // caller put there.
    cards[1].dwSize = 0;  // an element whose own size is 0 is left as it is
    std::snprintf(cards[1].CardNo, sizeof cards[1].CardNo, "keep");
    // The host structure holds its size, the array, room for 2 records and a Returned value of -1,
    // which GetResult overwrites. Only two of the three found records are written, and cards[2]
    // stays untouched.
    RecordFinderNextResult result{sizeof(result), cards, 2, -1};
    find.GetResult(&result);
    EXPECT_EQ(result.Returned, 2);
    EXPECT_EQ(cards[0].RecNo, 4);
    EXPECT_STREQ(cards[0].CardNo, "A");
    // The status of 3 comes back as -1, and only 32 of the 40 doors are kept.
    EXPECT_EQ(cards[0].CardStatus, -1);
    EXPECT_EQ(cards[0].DoorCount, 32);
    EXPECT_EQ(cards[0].Doors[31], 32);
    EXPECT_EQ(cards[0].ValidDateStart.year, 2019);
    EXPECT_EQ(cards[0].ValidDateStart.minute, 5);
    EXPECT_EQ(cards[0].CreateTime.year, 1970);
    EXPECT_STREQ(cards[1].CardNo, "keep");
    EXPECT_EQ(cards[2].RecNo, 0);

    // Each malformed answer returns -1 with no records kept. The cases are: found larger than the
    // records given, no found, records that are not an array, and a false result.
    for (const char* answer : {R"({"result": true, "params": {"found": 3, "records": [{}, {}]}})",
                               R"({"result": true, "params": {"records": []}})",
                               R"({"result": true, "params": {"found": 1, "records": {}}})", R"({"result": false})"}) {
        SCOPED_TRACE(answer);
        CReqRecordFinderDoFind bad;
        bad.SetParams(kEnvelope, RECORD_TYPE_ACCESS_CONTROL_CARD, 1);
        EXPECT_EQ(ParseAnswer(bad, answer), -1);
        EXPECT_EQ(bad.RecordCount(), 0u);
    }
    CReqRecordFinderDoFind none;
    // An answer with found 0 and no records list is accepted.
    none.SetParams(kEnvelope, RECORD_TYPE_HOLIDAY, 1);
    EXPECT_EQ(ParseAnswer(none, R"({"result": true, "params": {"found": 0}})"), 0);
}

TEST_F(RecordRequestsTest, QuerySizeStopAndDestroy) {
    CReqRecordFinderGetQuerySize size;
    size.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(size), EnvelopeBody("RecordFinder.getQuerySize", ""));
    EXPECT_EQ(ParseAnswer(size, R"({"result": true, "params": {"count": 42}})"), 0);
    EXPECT_EQ(size.Count(), 42);
    CReqRecordFinderStopFind stop;
    stop.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(stop), EnvelopeBody("RecordFinder.stopFind", ""));
    // stopFind has no params, and an answer that lacks "result" counts as refused.
    EXPECT_EQ(ParseAnswer(stop, R"({"id": 7})"), -1);
    CReqRecordUpdaterDestroy destroy;
    destroy.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(destroy), EnvelopeBody("RecordUpdater.destroy", ""));
}

// The operation code picks the method: 12 insert, 13 update, 14 remove and 15 clear. For remove,
// the record pointer points at the record number itself.
TEST_F(RecordRequestsTest, UpdaterOperations) {
    int32_t recNo = 25;
    RecordHoliday holiday{};
    PrepareRecord(RECORD_TYPE_HOLIDAY, &holiday);
    holiday.RecNo = 3;
    holiday.DateStart = SdkTimeRecord{32, 2019, 3, 7, 8, 5, 0, 0};
    holiday.DateEnd = holiday.DateStart;
    RecordAccessControlCard card = Card();
    card.RecNo = 9;
    RecordAnnouncement notice{};
    struct Case {
        int32_t code;
        int32_t type;
        void* record;
        const char* method;
        const char* params;
    };
    const Case cases[] = {
        {14, 1, &recNo, "RecordUpdater.remove", R"({ "recno" : 25 })"},
        {15, 1, nullptr, "RecordUpdater.clear", ""},
        {13, 8, &notice, "RecordUpdater.update", ""},
        {12, 4, &holiday,
         "RecordUpdater.insert",
         R"({ "record" : { "DateEnd" : "20190307 080500", "DateStart" : "20190307 080500", "Enable" : false, )"
         R"("HolidayNo" : "", "RecNo" : 3 } })"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        CReqRecordUpdater update;
        update.SetParams(kEnvelope, RecordOperationParam{sizeof(RecordOperationParam), c.type, c.record, 0}, c.code);
        EXPECT_STREQ(update.GetMethodName(), c.method);
        EXPECT_EQ(EncodeBody(update), EnvelopeBody(c.method, c.params));
    }
    CReqRecordUpdater insertCard;
    insertCard.SetParams(kEnvelope, RecordOperationParam{sizeof(RecordOperationParam), 1, &card, 0}, 12);
    // For the card, insert leaves RecNo out of the body while update sends it.
    EXPECT_EQ(EncodeBody(insertCard).find("RecNo"), std::string::npos);
    CReqRecordUpdater updateCard;
    updateCard.SetParams(kEnvelope, RecordOperationParam{sizeof(RecordOperationParam), 1, &card, 0}, 13);
    EXPECT_NE(EncodeBody(updateCard).find(R"("RecNo" : 9)"), std::string::npos);

    CReqRecordUpdater unknown;
    // Code 16 has no method name, so no body is built. A null record with a known code also builds
    // none.
    unknown.SetParams(kEnvelope, RecordOperationParam{sizeof(RecordOperationParam), 1, &card, 0}, 16);
    EXPECT_EQ(unknown.GetMethodName(), nullptr);
    EXPECT_EQ(EncodeBody(unknown), "<none>");
    CReqRecordUpdater missing;
    missing.SetParams(kEnvelope, RecordOperationParam{sizeof(RecordOperationParam), 1, nullptr, 0}, 14);
    EXPECT_EQ(EncodeBody(missing), "<none>");

    EXPECT_EQ(ParseAnswer(insertCard, R"({"result": true, "params": {"recno": 17}})"), 0);
    EXPECT_EQ(insertCard.InsertedRecNo(), 17);
    CReqRecordUpdater plain;
    plain.SetParams(kEnvelope, RecordOperationParam{sizeof(RecordOperationParam), 1, &card, 0}, 12);
    // An insert answer without "recno" leaves InsertedRecNo at -1.
    EXPECT_EQ(ParseAnswer(plain, R"({"result": true})"), 0);
    EXPECT_EQ(plain.InsertedRecNo(), -1);
    EXPECT_EQ(ParseAnswer(plain, R"({"result": false})"), -1);
}

TEST_F(RecordRequestsTest, GetDecodesTheRecordAndItsFingerprints) {
    RecordAccessControlCard card = Card();
    card.RecNo = 4;
    card.FingerprintExtended = 1;
    uint8_t buffer[8] = {};
    card.Extended.data = buffer;
    card.Extended.bufferSize = sizeof buffer;
    CReqRecordUpdaterGet get;
    // The body's recno is taken from the card's RecNo. The zeroed video-talk log below gives -1
    // instead.
    get.SetParams(kEnvelope, RecordOperationParam{sizeof(RecordOperationParam), 1, &card, 0});
    EXPECT_EQ(EncodeBody(get), EnvelopeBody("RecordUpdater.get", R"({ "recno" : 4 })"));
    const std::string json = R"({"result": true, "params": {"record": {"CardNo": "77",
        "FingerprintPacket": {"Length": 4, "Count": 2, "DuressIndex": 1}}}})";
    std::string packet = json + "ABCDEFGH";
    // The second argument is the JSON's length, which splits the packet. The 8 bytes after the
    // JSON are copied into the card's Extended buffer, and dataLength records them.
    EXPECT_EQ(get.ParseEx(packet.data(), static_cast<uint32_t>(json.size()), 8), 0);
    EXPECT_STREQ(card.CardNo, "77");
    EXPECT_EQ(card.Extended.dataLength, 8);
    EXPECT_EQ(std::memcmp(buffer, "ABCDEFGH", 8), 0);

    // A caller buffer too small for the templates, a missing one, or a card without the
    // extended block.
    card.Extended.bufferSize = 7;
    // The same packet returns an error code instead of 0 once the caller's buffer cannot hold all
    // 8 bytes.
    EXPECT_EQ(get.ParseEx(packet.data(), static_cast<uint32_t>(json.size()), 8), static_cast<int32_t>(0x80000016));
    card.Extended.bufferSize = 8;
    card.Extended.data = nullptr;
    EXPECT_EQ(get.ParseEx(packet.data(), static_cast<uint32_t>(json.size()), 8), static_cast<int32_t>(0x80000016));
    card.FingerprintExtended = 0;
    EXPECT_EQ(get.ParseEx(packet.data(), static_cast<uint32_t>(json.size()), 8), static_cast<int32_t>(0x80000007));

    RecordVideoTalkLog log{};
    CReqRecordUpdaterGet other;
    other.SetParams(kEnvelope, RecordOperationParam{sizeof(RecordOperationParam), 6, &log, 0});
    EXPECT_EQ(EncodeBody(other), EnvelopeBody("RecordUpdater.get", R"({ "recno" : -1 })"));
}

TEST_F(RecordRequestsTest, RecordCodecsEdgeCases) {
    RecordAccessControlCardRec swipe{};
    // An empty object still sets CardType to -1.
    DecodeAccessControlCardRecRecord(Json::Value(Json::objectValue), &swipe);
    EXPECT_EQ(swipe.CardType, -1);
    Json::Value object;
    object["Method"] = 10;
    object["Type"] = "Exit";
    // On decode, a Method of 10 becomes 11 and the word "Exit" becomes 2.
    DecodeAccessControlCardRecRecord(object, &swipe);
    EXPECT_EQ(swipe.Method, 11);
    EXPECT_EQ(swipe.Type, 2);
    swipe.Method = 9;
    swipe.Type = 3;
    Json::Value out;
    // On encode, a Method of 9 turns into -1 and a Type of 3 into an empty word.
    EncodeAccessControlCardRecRecord(out, &swipe);
    EXPECT_EQ(out["Method"].asInt(), -1);
    EXPECT_EQ(out["Type"].asString(), "");

    RecordVideoTalkContact contact{};
    Json::Value c;
    // When both spellings are present, "NickName" wins. A bind mode of 5 and the type word "VTS"
    // both decode to 0.
    c["Nickname"] = "a";
    c["NickName"] = "b";
    c["VTSlaveBindMode"] = 5;
    c["Type"] = "VTS";
    DecodeVideoTalkContactRecord(c, &contact);
    EXPECT_STREQ(contact.NickName, "b");
    EXPECT_EQ(contact.VTSlaveBindMode, 0);
    EXPECT_EQ(contact.Type, 0);

    RecordRegistarUserState state{};
    state.Online = 5;
    Json::Value s;
    // Text where a number belongs leaves Online at its earlier value, while a MonitorState of 5
    // becomes 3.
    s["Online"] = "yes";
    s["MonitorState"] = 5;
    DecodeRegistarUserStateRecord(s, &state);
    EXPECT_EQ(state.Online, 5);
    EXPECT_EQ(state.MonitorState, 3);

    RecordAlarmRecord alarm{};
    Json::Value a;
    a["SenseMethod"] = "GasSensor";
    DecodeAlarmRecordRecord(a, &alarm);
    EXPECT_EQ(alarm.SenseMethod, 2);
    RecordAnnouncement untouched{};
    untouched.State = 77;
    // Decoding a null value leaves the record's fields as they were.
    DecodeAnnouncementRecord(Json::Value(), &untouched);
    EXPECT_EQ(untouched.State, 77);

    RecordAccessControlCard card = Card();
    card.UseTime = 8;
    card.CreateTime = SdkTimeRecord{32, 2000, 1, 1, 0, 0, 0, 0};
    Json::Value noUse;
    // A CreateTime of -1 keeps the earlier time, and an absent UseTime keeps 8.
    noUse["CreateTime"] = -1;
    DecodeAccessControlCardRecord(noUse, &card);
    EXPECT_EQ(card.UseTime, 8);
    EXPECT_EQ(card.CreateTime.year, 2000);
    card.DoorCount = 40;
    Json::Value written;
    EncodeAccessControlCardRecord(written, &card, false);
    // Encoding caps the doors at 32 even with a count of 40, and a count of 0 omits "Doors"
    // entirely.
    EXPECT_EQ(written["Doors"].size(), 32u);
    card.DoorCount = 0;
    Json::Value none;
    EncodeAccessControlCardRecord(none, &card, false);
    EXPECT_FALSE(none.isMember("Doors"));
    // A length and a count whose product, 2^32, exceeds the int32 range give INT32_MAX rather than
    // wrapping.
    EXPECT_EQ(FingerprintDataLength(0x10000, 0x10000), INT32_MAX);
}

TEST_F(RecordRequestsTest, VersionedCopiesStopAtTheShorterRecord) {
    RecordAccessControlCard source = Card();
    source.RecNo = 5;
    std::snprintf(source.CardNo, sizeof source.CardNo, "123");
    source.Fingerprint.Count = 3;
    source.Extended.DuressIndex = 9;
    std::snprintf(source.CitizenIDNo, sizeof source.CitizenIDNo, "ID");
    RecordAccessControlCard full = Card();
    // With both records at full size, every field is copied, from RecNo through the nested
    // fingerprint and extended fields to CitizenIDNo.
    ParamConvertRecordAccessControlCard(&source, &full);
    EXPECT_EQ(full.RecNo, 5);
    EXPECT_STREQ(full.CardNo, "123");
    EXPECT_EQ(full.Fingerprint.Count, 3);
    EXPECT_EQ(full.Extended.DuressIndex, 9);
    EXPECT_STREQ(full.CitizenIDNo, "ID");

    // A host record that ends after CardNo receives nothing beyond it.
    RecordAccessControlCard shorter = Card();
    shorter.dwSize = offsetof(RecordAccessControlCard, CardNo) + sizeof shorter.CardNo;
    shorter.UseTime = 77;
    ParamConvertRecordAccessControlCard(&source, &shorter);
    EXPECT_STREQ(shorter.CardNo, "123");
    EXPECT_EQ(shorter.UseTime, 77);

    RecordAnnouncement notice{};
    PrepareRecord(RECORD_TYPE_ANNOUNCEMENT, &notice);
    notice.ReadFlag = 1;
    RecordAnnouncement target{};
    // A target that ends just before ReadFlag keeps its own value of 4, not the source's 1.
    target.dwSize = offsetof(RecordAnnouncement, ReadFlag);  // one field short
    target.ReadFlag = 4;
    ParamConvertRecordAnnouncement(&notice, &target);
    EXPECT_EQ(target.ReadFlag, 4);
}

}  // namespace
