// Bodies and answers of the device-log requests: the search condition's optional members, the
// page decoder's cuts and skips, the count and the capabilities.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QBProtocolStack/ReqTestFixture.h"
#include "log/ReqLogDoFind.h"
#include "log/ReqLogGetCaps.h"
#include "log/ReqLogInstance.h"
#include "log/ReqLogSearchSteps.h"
#include "log/ReqLogStartFind.h"

namespace {

using LogRequestsTest = ReqTest;

// Builds a condition for 7 March 2019 08:05:00 to 31 December 2019 23:59:59, with dwSize filled
// in, so each case differs only in its types text and start number.
LogQueryCondition Condition(const char* types, int32_t startNo) {
    LogQueryCondition condition{};
    condition.dwSize = sizeof condition;
    condition.stuStartTime = {32, 2019, 3, 7, 8, 5, 0, 0};
    condition.stuEndTime = {32, 2019, 12, 31, 23, 59, 59, 0};
    std::strcpy(condition.szTypes, types);
    condition.nStartNo = startNo;
    return condition;
}

// In these cases the members come out in alphabetical order, and times are written without leading
// zeros ("2019-3-7 8:5:0"). Translate is always true. StartNo appears only for a start number of 1
// or more, so -5 and 0 leave it out. Types is left out only for "all" in any letter case, which is
// why "aLL" drops it. An empty types text is not "all", so it is still sent as a one-entry array
// holding "".
TEST_F(LogRequestsTest, ConditionLeavesOutAllTypesAndStartNumbersBelowOne) {
    struct Case {
        const char* types;
        int32_t startNo;
        const char* startNoMember;
        const char* typesMember;
    };
    const Case cases[] = {
        {"All", 0, "", ""},
        {"aLL", -5, "", ""},
        {"ALL", 10, "\"StartNo\" : 10, ", ""},
        {"Reboot", 0, "", ", \"Types\" : [ \"Reboot\" ]"},
        {"", 0, "", ", \"Types\" : [ \"\" ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types);
        CReqLogStartFind request;
        request.SetParams(kEnvelope, Condition(c.types, c.startNo));
        const std::string expected = EnvelopeBody(
            "log.startFind", std::string("{ \"condition\" : { \"EndTime\" : \"2019-12-31 23:59:59\", ") +
                                 c.startNoMember + "\"StartTime\" : \"2019-3-7 8:5:0\", \"Translate\" : true" +
                                 c.typesMember + " } }");
        EXPECT_EQ(EncodeBody(request), expected);
    }
}

// The token 4000000000 is above the signed 32-bit range, so reading it back whole shows Token
// keeps the full unsigned value. The steps get their token (9) by hand through SetParams. None of
// them reads it from the start request.
TEST_F(LogRequestsTest, StartFindReadsTheTokenAndTheStepsSendIt) {
    CReqLogStartFind start;
    EXPECT_EQ(ParseAnswer(start, R"({"id":7,"result":true,"params":{"token":4000000000}})"), 0);
    EXPECT_EQ(start.Token(), 4000000000u);

    CReqLogDoFind page;
    page.SetParams(kEnvelope, 9, 10);
    EXPECT_EQ(EncodeBody(page), EnvelopeBody("log.doFind", "{ \"count\" : 10, \"token\" : 9 }"));
    CReqLogGetCount count;
    count.SetParams(kEnvelope, 9);
    EXPECT_EQ(EncodeBody(count), EnvelopeBody("log.getCount", "{ \"token\" : 9 }"));
    EXPECT_EQ(ParseAnswer(count, R"({"id":7,"result":true,"params":{"count":300}})"), 0);
    EXPECT_EQ(count.Count(), 300);
    CReqLogStopFind stop;
    stop.SetParams(kEnvelope, 9);
    EXPECT_EQ(EncodeBody(stop), EnvelopeBody("log.stopFind", "{ \"token\" : 9 }"));
    CReqLogClear clear;
    clear.SetEnvelope(kEnvelope);
    // log.clear sends no params at all, and a "result" of false makes its Parse return -1.
    EXPECT_EQ(EncodeBody(clear), EnvelopeBody("log.clear", ""));
    EXPECT_EQ(ParseAnswer(clear, R"({"id":7,"result":false})"), -1);
}

// The answer holds a null, a full item and an item with a numeric time. The null is skipped, so
// three entries give two items.
TEST_F(LogRequestsTest, PageSkipsNullsCutsTextsAndDropsAnEarlierPage) {
    CReqLogDoFind page;
    const std::string longUser(40, 'u');
    const std::string longDetail(2000, 'd');
    const std::string answer = R"({"id":7,"result":true,"params":{"items":[null,
        {"Time":"2019-3-7 8:5:0","User":")" + longUser + R"(","Type":"Reboot","Detail":"restarted"},
        {"Time":5,"Detail":")" + longDetail + R"("}]}})";
    ASSERT_EQ(ParseAnswer(page, answer), 0);
    ASSERT_EQ(page.Items().size(), 2u);
    const LogItem& first = page.Items()[0];
    // The parser sets both size fields itself, at 1224 and 1028, even though the answer carries no
    // sizes.
    EXPECT_EQ(first.dwSize, 1224u);
    EXPECT_EQ(first.stuDetail.dwSize, 1028u);
    EXPECT_EQ(first.stuTime.nYear, 2019);
    EXPECT_EQ(first.stuTime.nMinute, 5);
    // The user text is cut to its first 31 characters.
    EXPECT_EQ(std::string(first.szUser), longUser.substr(0, 31));
    EXPECT_STREQ(first.szType, "Reboot");
    // The detail is stored as serialized JSON, with its quotes and a trailing newline, not as the
    // bare text.
    EXPECT_STREQ(first.stuDetail.szText, "\"restarted\"\n");
    const LogItem& second = page.Items()[1];
    EXPECT_EQ(second.stuTime.nYear, 0) << "a time that is no text stays zero";
    // The 2000-character detail is cut to 1023 characters.
    EXPECT_EQ(std::strlen(second.stuDetail.szText), 1023u);

    // An "items" member that is an object rather than an array parses with code 0 and an empty
    // list.
    EXPECT_EQ(ParseAnswer(page, R"({"id":7,"result":true,"params":{"items":{"a":1}}})"), 0);
    EXPECT_TRUE(page.Items().empty());
    ASSERT_EQ(ParseAnswer(page, answer), 0);
    // When a refused answer follows a good page, Parse returns -1 and the items from the good page
    // are gone, even though this answer lists an item.
    EXPECT_EQ(ParseAnswer(page, R"({"id":7,"result":false,"params":{"items":[{"User":"x"}]}})"), -1);
    EXPECT_TRUE(page.Items().empty());
}

TEST_F(LogRequestsTest, CapsReadOnlyThePresentMembers) {
    CReqLogGetCaps caps;
    // The answer sets only MaxSize and SupportTypeFilter. The three absent members must read 0,
    // and true is stored as 1.
    ASSERT_EQ(ParseAnswer(caps, R"({"id":7,"result":true,"params":{"caps":{"MaxSize":1024,"SupportTypeFilter":true}}})"), 0);
    const LogCaps& got = caps.GetResult();
    EXPECT_EQ(got.dwSize, 24u);
    EXPECT_EQ(got.nMaxSize, 1024);
    EXPECT_EQ(got.bSupportTypeFilter, 1);
    EXPECT_EQ(got.nMaxPageSize, 0);
    EXPECT_EQ(got.bSupportStartNo, 0);
    EXPECT_EQ(got.bSupportTimeFilter, 0);
}

// The destination's own dwSize limits the copy. Here it ends right after szType, so the detail
// block, filled with 0x5A bytes beforehand, must come back unchanged.
TEST_F(LogRequestsTest, ItemCopierFillsAnOlderShorterItemOnlyAsFarAsItReaches) {
    LogItem source{};
    source.dwSize = sizeof source;
    source.stuTime = {32, 2024, 1, 2, 3, 4, 5, 0};
    std::strcpy(source.szUser, "admin");
    std::strcpy(source.szType, "Reboot");
    source.stuDetail.dwSize = sizeof source.stuDetail;
    std::strcpy(source.stuDetail.szText, "x");
    LogItem older{};
    older.dwSize = offsetof(LogItem, szType) + sizeof older.szType;  // no detail
    std::memset(&older.stuDetail, 0x5A, sizeof older.stuDetail);
    ParamConvertLogItem(&source, &older);
    EXPECT_EQ(older.stuTime.nSecond, 5);
    EXPECT_STREQ(older.szUser, "admin");
    EXPECT_STREQ(older.szType, "Reboot");
    EXPECT_EQ(older.stuDetail.dwSize, 0x5A5A5A5Au) << "past the item's own size nothing is written";
}

}  // namespace
