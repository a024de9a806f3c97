// The sheet readers on a workbook that openpyxl made: every sheet, its conversions and checks.
#include "port/excel/WorkbookFixture.h"

#include "workbook/SaveToExcel.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace workbook_test;

namespace {

// Checks each CSaveToExcel sheet reader on the main fixture. The fixture is built once per suite,
// opened afresh in SetUp for every test and closed in TearDown, so each test starts a new session.
// Readers add one record per row below the title, keep the workbook path in every record, convert
// number and text cells, and set error codes for user names and passwords too long to keep. The
// cases also cover a hidden sheet, a used range that starts lower, an encode switch column, and a
// workbook lacking a sheet.
class SheetReaders : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir();
        MakeFixtures(s_dir->path());
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        m_path = s_dir->path() + "/main.xlsx";
        // ASSERT inside SetUp stops the test before its body when the fixture does not open.
        ASSERT_TRUE(m_excel.OpenExcel(m_path));
    }
    void TearDown() override { m_excel.CloseExcel(); }

    static TempDir* s_dir;
    std::string m_path;
    CSaveToExcel m_excel;
};
TempDir* SheetReaders::s_dir = nullptr;

TEST_F(SheetReaders, UpgradeSheetKeepsEveryRowWithoutChecks) {
    std::vector<DEVICE_BATCHTEMPLATE> v;
    m_excel.ReadUpgradeSheet(v);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_STREQ(v[0].szDeviceIP, "192.168.1.10");
    EXPECT_EQ(v[0].nPort, 37777);
    EXPECT_STREQ(v[0].szUserName, "admin");
    EXPECT_STREQ(v[0].szPassword, "123456");  // a number cell read as text
    EXPECT_STREQ(v[0].szFirmwarePath, "/fw/image.bin");
    EXPECT_STREQ(v[0].szExcelPath, m_path.c_str());
    // The empty row is a record of its own, so that record i stays with row first + 1 + i.
    EXPECT_STREQ(v[1].szDeviceIP, "");
    EXPECT_EQ(v[1].nPort, 0);
    EXPECT_STREQ(v[1].szExcelPath, m_path.c_str());
    // A text cell is parsed into the port just as a number cell is.
    EXPECT_EQ(v[2].nPort, 37777);  // the text 37777
    // The upgrade sheet keeps this 15-byte user name and sets no error code, since this reader
    // does no checks.
    EXPECT_STREQ(v[2].szUserName, "uuuuuuuuuuuuuuu");
    EXPECT_EQ(v[2].dwErrorCode, 0u);
    // After reading, sheet 1 is left as the current sheet.
    EXPECT_EQ(m_excel.GetCurrentSheet(), m_excel.GetWorkbook()->GetWorksheet(1));
}

TEST_F(SheetReaders, FilterSheetsReadTwelveRangeColumns) {
    std::vector<DEVICE_ADDWHITETEMPLATE> white;
    m_excel.ReadWhiteListSheet(white);
    ASSERT_EQ(white.size(), 2u);
    EXPECT_STREQ(white[0].szRangeIP[0], "1.1.1.1");
    EXPECT_STREQ(white[0].szRangeIP[1], "1.1.1.9");
    EXPECT_STREQ(white[0].szRangeIP[2], "");
    // An over-long user name sets its code and leaves bSuccess at 0.
    EXPECT_EQ(white[0].dwErrorCode, kErrUserNameTooLong);
    EXPECT_EQ(white[0].bSuccess, 0);
    EXPECT_EQ(white[1].dwErrorCode, kErrPasswordTooLong);  // both too long: the password's code
    EXPECT_STREQ(white[1].szPassword, "ppppppppppppppp");

    std::vector<DEVICE_ADDBLACKTEMPLATE> black;  // a hidden sheet, still sheet 3
    m_excel.ReadBlackListSheet(black);
    ASSERT_EQ(black.size(), 1u);
    EXPECT_STREQ(black[0].szRangeIP[0], "2.2.2.1");
    // Index 11 is the twelfth range column, the last one the record holds.
    EXPECT_STREQ(black[0].szRangeIP[11], "2.2.2.12");
    EXPECT_EQ(black[0].dwErrorCode, 0u);
}

TEST_F(SheetReaders, IpSheetWhoseUsedRangeStartsLower) {
    std::vector<DEVICE_IPMODIFYTEMPLATE> v;
    m_excel.ReadModifyIPSheet(v);
    ASSERT_EQ(v.size(), 2u);  // title in row 3, devices in rows 4 and 5
    EXPECT_STREQ(v[0].szDeviceIP, "10.3.0.1");
    EXPECT_STREQ(v[0].szPassword, "abcdefghijklmno");
    // kErrPasswordTooLong is set while the field holds 15 bytes.
    EXPECT_EQ(v[0].dwErrorCode, kErrPasswordTooLong);
    EXPECT_STREQ(v[0].szNewIP, "10.3.0.9");
    EXPECT_STREQ(v[0].szNewMask, "255.255.255.0");
    EXPECT_STREQ(v[0].szNewGateway, "10.3.0.254");
    // The 63-byte text is kept whole; this row's port reads as 0.
    EXPECT_EQ(std::string(v[1].szDeviceIP), std::string(63, 'a'));
    EXPECT_EQ(v[1].nPort, 0);
}

TEST_F(SheetReaders, PasswordSheetReportsAPasswordItWouldCut) {
    std::vector<DEVICE_MODIFYPWDTEMPLATE> v;
    m_excel.ReadPasswordSheet(v);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].dwErrorCode, kErrPasswordTooLong);  // 20 bytes do not fit the 15 kept
    EXPECT_EQ(v[0].bSuccess, 0);
    EXPECT_STREQ(v[0].szNewPassword, "NewPass1!");
    EXPECT_EQ(v[1].dwErrorCode, kErrPasswordTooLong);  // 33 bytes
    EXPECT_EQ(v[2].dwErrorCode, 0u);                   // 15 bytes fit
    // The UTF-8 user name is kept as its bytes.
    EXPECT_STREQ(v[2].szUserName, "用户");
    EXPECT_STREQ(v[2].szPassword, "ppppppppppppppp");
}

TEST_F(SheetReaders, EncodeSheetSwitchColumn) {
    std::vector<DEVICE_CFGENCODETEMPLATE> v;
    m_excel.ReadEncodeSheet(v);
    ASSERT_EQ(v.size(), 6u);
    const int32_t smart[] = {kSmartEncodeOn,      // boolean TRUE
                             kSmartEncodeOff,     // boolean FALSE
                             kSmartEncodeOn,      // the text true
                             kSmartEncodeInvalid, // the text TRUE: case matters
                             kSmartEncodeEmpty,   // empty cell
                             kSmartEncodeInvalid};// yes
    // Only the boolean cells and the exact lower-case text "true" turn on or off; an empty cell
    // has its own value.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(v[i].nSmartEncode, smart[i]) << i;
    EXPECT_STREQ(v[0].szDeviceIP, "10.5.0.1");
    EXPECT_STREQ(v[0].szCompression, "H.265");
    EXPECT_STREQ(v[2].szCompression, "");
    EXPECT_EQ(v[0].dwErrorCode, 0u);
    EXPECT_EQ(v[5].dwErrorCode, kErrPasswordTooLong);
}

TEST_F(SheetReaders, MissingSheetLeavesTheVectorAlone) {
    TempDir dir;
    const std::string path = dir.path() + "/one.xlsx";
    excel::Application app;
    // A fresh workbook with only a title in sheet 1 lacks the encode sheet.
    excel::Workbook* book = app.GetWorkbooks().Add();
    book->GetWorksheet(1)->SetValue(1, 1, "title");
    ASSERT_TRUE(book->SaveAs(path));
    CSaveToExcel excel;
    ASSERT_TRUE(excel.OpenExcel(path));
    std::vector<DEVICE_CFGENCODETEMPLATE> v(1);
    // The missing sheet leaves the prefilled record in place instead of clearing the vector.
    excel.ReadEncodeSheet(v);
    EXPECT_EQ(v.size(), 1u);
    std::vector<DEVICE_BATCHTEMPLATE> titleOnly;
    excel.ReadUpgradeSheet(titleOnly);
    // A sheet holding just a title row gives no records.
    EXPECT_TRUE(titleOnly.empty());
    excel.CloseExcel();
}

}  // namespace
