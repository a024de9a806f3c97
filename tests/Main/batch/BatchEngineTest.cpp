// The batch job engine end to end: the IP change and access-filter jobs, and what all jobs share.
#include "Main/batch/BatchEngineFixture.h"

namespace {

using namespace batch_engine_test;

TEST_F(BatchEngine, IPChangeRunsEndToEnd) {
    // The four rows give the four outcomes checked below: a success, a wrong password, addresses
    // that fail the check, and a cut password.
    auto rows = ReadSheet<DEVICE_IPMODIFYTEMPLATE>(&CSaveToExcel::ReadModifyIPSheet);
    ASSERT_EQ(rows.size(), 4u);
    m_engine->StartModifyIP(rows);
    ASSERT_TRUE(WaitForMessage());
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].message, TranslateText(L"Batch IP Modify done,please check excel."));
    EXPECT_EQ(m_shown[0].title, TranslateText(L"Attention"));
    EXPECT_EQ(m_shown[0].parent, m_page.get());
    // SetUp set this flag, so reading false proves the finished job cleared it.
    EXPECT_FALSE(BatchPageBusy);

    // Result column 8 of sheet 4, keyed by row number; rows 2 to 5 hold the four rows' results in
    // sheet order.
    const auto column = ReadColumnWithOpenpyxl(m_workbook, 4, 8);
    EXPECT_EQ(column.at(2), Utf8(L"Setting Success"));
    EXPECT_EQ(column.at(3), Utf8(L"password error"));
    EXPECT_EQ(column.at(4), Utf8(L"The IP address, the gateway or the mask is not match!"));
    EXPECT_EQ(column.at(5), Utf8(L"Password length more than 15 characters"));

    const Json::Value changed = Config(0, "Network")["eth0"];
    EXPECT_EQ(changed["IPAddress"].asString(), "10.20.30.40");
    EXPECT_EQ(changed["SubnetMask"].asString(), "255.255.255.0");
    EXPECT_EQ(changed["DefaultGateway"].asString(), "10.20.30.1");
    // Device 1 keeps its loopback address, because none of its rows succeeded.
    EXPECT_EQ(Config(1, "Network")["eth0"]["IPAddress"].asString(), "127.0.0.1");
    // Device 1 saw one connection: the wrong password's. The row with a cut password and the
    // row that failed its checks never reached it.
    EXPECT_EQ(Events(1, "connect"), 1);
}

TEST_F(BatchEngine, WhiteListRunsEndToEnd) {
    auto rows = ReadSheet<DEVICE_ADDWHITETEMPLATE>(&CSaveToExcel::ReadWhiteListSheet);
    ASSERT_EQ(rows.size(), 3u);
    m_engine->AddWhiteList(rows);
    ASSERT_TRUE(WaitForMessage());
    EXPECT_EQ(m_shown.at(0).message, TranslateText(L"Add White List done,please check excel."));

    // The white-list results are read from column 17 of sheet 2, rows 2 to 4.
    const auto column = ReadColumnWithOpenpyxl(m_workbook, 2, 17);
    EXPECT_EQ(column.at(2), Utf8(L"Setting Success"));
    EXPECT_EQ(column.at(3), Utf8(L"user not exist"));
    EXPECT_EQ(column.at(4), Utf8(L"The Section1_E IP addres is not valid!"));

    const Json::Value filter = Config(0, "AccessFilter");
    EXPECT_TRUE(filter["Enable"].asBool());
    EXPECT_EQ(filter["Type"].asString(), "TrustList");
    ASSERT_EQ(filter["TrustList"].size(), 1u);
    EXPECT_EQ(filter["TrustList"][0]["Address"].asString(), "10.0.0.1-10.0.0.9");
    // Device 1's row failed, so its filter stays off.
    EXPECT_FALSE(Config(1, "AccessFilter")["Enable"].asBool());
}

TEST_F(BatchEngine, AWorkbookThatCannotBeSavedLosesTheResultsAndSaysSo) {
    auto rows = ReadSheet<DEVICE_ADDBLACKTEMPLATE>(&CSaveToExcel::ReadBlackListSheet);
    ASSERT_EQ(rows.size(), 1u);
    // Mode 0444 makes the workbook read-only, so saving the results has to fail.
    ASSERT_EQ(chmod(m_workbook.c_str(), 0444), 0);
    m_engine->AddBlackList(rows);
    ASSERT_TRUE(WaitForMessage());
    EXPECT_EQ(m_shown.at(0).message, TranslateText(L"This excel file has been opend,please save as anthor file."));
    // Row 2 has no cell in the result column, so nothing from the job was written.
    EXPECT_EQ(ReadColumnWithOpenpyxl(m_workbook, 3, 17).count(2), 0u);
    EXPECT_FALSE(BatchPageBusy);
}

TEST_F(BatchEngine, JobsRunOneAfterAnotherAndAnEmptySheetStillEnds) {
    std::vector<DEVICE_IPMODIFYTEMPLATE> none;
    auto rows = ReadSheet<DEVICE_ADDWHITETEMPLATE>(&CSaveToExcel::ReadWhiteListSheet);
    // The second job is queued while the first may still be running. Both messages arrive in queue
    // order, and the empty IP job still ends with its usual message.
    m_engine->AddWhiteList(rows);
    m_engine->StartModifyIP(none);
    ASSERT_TRUE(ProcessEventsUntil([this] { return m_shown.size() == 2; }, 30000));
    EXPECT_EQ(m_shown[0].message, TranslateText(L"Add White List done,please check excel."));
    EXPECT_EQ(m_shown[1].message, TranslateText(L"Batch IP Modify done,please check excel."));
}

}  // namespace
