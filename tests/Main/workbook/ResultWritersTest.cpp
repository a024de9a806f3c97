// The result writers through the workbook layer, read back with openpyxl.
#include "port/excel/WorkbookFixture.h"

#include "app/ErrorTextTable.h"
#include "app/LanguageTable.h"
#include "Main/app/ScopedLanguage.h"
#include "workbook/SaveToExcel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

using namespace workbook_test;

namespace {

// row -> text of one column of a sheet, as openpyxl reads the saved file.
std::map<int, std::string> ReadColumn(const std::string& file, int sheet, int column) {
    // Same output format as the header helper; sheet and column numbers are passed to the script
    // as given.
    const std::string cmd = "/usr/bin/python3 " + Quote(READ_COLUMN_SCRIPT) + " " + Quote(file) + " " +
                            std::to_string(sheet) + " " + std::to_string(column) + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    EXPECT_NE(p, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    while (p && (n = fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, n);
    // A pipe that never opened gives -1, which fails the exit check below.
    const int status = p ? pclose(p) : -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    std::map<int, std::string> cells;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        cells[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);
    }
    return cells;
}

template <typename Record>
Record Failed(uint32_t code) {
    // Value-initialized, so every field except the flag and the code is zero.
    Record r{};
    r.bSuccess = 0;
    r.dwErrorCode = code;
    return r;
}

template <typename Record>
Record Succeeded(uint32_t code = 0) {
    Record r{};
    r.bSuccess = 1;
    r.dwErrorCode = code;
    return r;
}

class Writers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Fixtures are made once per suite; each test copies main.xlsx, so writes never change the
        // source.
        s_fixtures = new TempDir();
        MakeFixtures(s_fixtures->path());
    }
    static void TearDownTestSuite() {
        delete s_fixtures;
        s_fixtures = nullptr;
    }
    void SetUp() override {
        m_book = m_dir.path() + "/book.xlsx";
        // copy_file fails when the target already exists; the per-test folder is new each time, so
        // it never does here.
        std::filesystem::copy_file(s_fixtures->path() + "/main.xlsx", m_book);
        // No language file: every text is its key.
        m_language.emplace(m_dir.path(), 0);
        ASSERT_TRUE(m_excel.OpenExcel(m_book));
    }
    // Saves, closes and reads one column back.
    std::map<int, std::string> SaveAndRead(int sheet, int column) {
        EXPECT_TRUE(m_excel.SaveAsExcel(m_book)) << m_excel.GetErrorText();
        // The workbook is closed before the script reads the saved file.
        m_excel.CloseExcel();
        return ReadColumn(m_book, sheet, column);
    }
    static TempDir* s_fixtures;
    TempDir m_dir;
    std::optional<ScopedLanguage> m_language;
    std::string m_book;
    CSaveToExcel m_excel;
};
TempDir* Writers::s_fixtures = nullptr;

TEST_F(Writers, UpgradeColumnAndItsOwnCodes) {
    std::vector<std::shared_ptr<DEVICE_BATCHTEMPLATE>> records = {
        std::make_shared<DEVICE_BATCHTEMPLATE>(Succeeded<DEVICE_BATCHTEMPLATE>(0x80000002)),
        std::make_shared<DEVICE_BATCHTEMPLATE>(Failed<DEVICE_BATCHTEMPLATE>(0x800001F7)),
    };
    // WriteUpgradeResult makes the Upgrade sheet the current one.
    m_excel.WriteUpgradeResult(records);
    ASSERT_NE(m_excel.GetCurrentSheet(), nullptr);
    EXPECT_EQ(m_excel.GetCurrentSheet()->Name(), "Upgrade");
    auto cells = SaveAndRead(1, 6);
    EXPECT_EQ(cells[1], "Result");
    EXPECT_EQ(cells[2], "Success");  // the flag wins over the code
    // 0x800001F7 maps to row 16 in the Upgrade set, per the table at the end of this file.
    EXPECT_EQ(cells[3], "File send completed,OverTime(Check whether the upgrade is succeed)");
    EXPECT_EQ(cells[4], "=\"old\"&\"result\"");  // the sheet is longer than the vector: row 4 stays
}

TEST_F(Writers, AccessAndAddressSheetsMapOnlyTheirCodes) {
    std::vector<DEVICE_ADDWHITETEMPLATE> white = {Succeeded<DEVICE_ADDWHITETEMPLATE>(),
                                                  Failed<DEVICE_ADDWHITETEMPLATE>(0x800001F7)};
    std::vector<DEVICE_ADDBLACKTEMPLATE> black = {Failed<DEVICE_ADDBLACKTEMPLATE>(0x800000DF)};
    std::vector<DEVICE_IPMODIFYTEMPLATE> ip = {Failed<DEVICE_IPMODIFYTEMPLATE>(0x800000D0),
                                               Failed<DEVICE_IPMODIFYTEMPLATE>(0),
                                               Succeeded<DEVICE_IPMODIFYTEMPLATE>()};
    m_excel.WriteWhiteListResult(white);
    m_excel.WriteBlackListResult(black);
    m_excel.WriteModifyIPResult(ip);
    EXPECT_TRUE(m_excel.SaveAsExcel(m_book));
    m_excel.CloseExcel();

    // Sheet 2 is the white list, and its result column is 17.
    auto w = ReadColumn(m_book, 2, 17);
    EXPECT_EQ(w[2], "Setting Success");
    EXPECT_EQ(w[3], "Other errors");  // an upgrade code on the white list
    auto b = ReadColumn(m_book, 3, 17);
    // 0x800000DF on the black list gives a section-2 range text.
    EXPECT_EQ(b[2], "The Section2_S IP addres greater than Section2_E IP addres!");
    auto i = ReadColumn(m_book, 4, 8);  // the used range starts in row 3 there
    EXPECT_EQ(i[3], "Result");
    EXPECT_EQ(i[4], "The IP address, the gateway or the mask is not match!");
    EXPECT_EQ(i[5], "Other errors");  // failed, code still 0
    EXPECT_EQ(i[6], "Setting Success");
}

TEST_F(Writers, PasswordChangeAndCreationColumns) {
    std::vector<DEVICE_MODIFYPWDTEMPLATE> records = {Failed<DEVICE_MODIFYPWDTEMPLATE>(0x80000097),
                                                     Failed<DEVICE_MODIFYPWDTEMPLATE>(0x800001F6),
                                                     Succeeded<DEVICE_MODIFYPWDTEMPLATE>()};
    // Each password starts with an apostrophe, which only marks the cell as text.
    std::strcpy(records[0].szNewPassword, "'0123");
    std::strcpy(records[1].szNewPassword, "'Ab3$défg");
    std::strcpy(records[2].szNewPassword, "'x:y;z");
    m_excel.WriteModifyPwdResult(records);
    // After both writers run, sheet 5 holds the result texts in column 6 and the passwords in
    // column 5.
    m_excel.WriteCreatPwdResult(records);
    EXPECT_TRUE(m_excel.SaveAsExcel(m_book));
    m_excel.CloseExcel();
    auto result = ReadColumn(m_book, 5, 6);
    EXPECT_EQ(result[2],
              "NewPassword input error,Please include at least the two types from numbers,letters and characters.");
    EXPECT_EQ(result[3], "New Password length more than 32 characters or less than 8 characters");
    EXPECT_EQ(result[4], "Setting Success");
    auto passwords = ReadColumn(m_book, 5, 5);
    // The apostrophe only marks the cell as text: the digits keep their leading zero.
    EXPECT_EQ(passwords[2], "0123");
    EXPECT_EQ(passwords[3], "Ab3$défg");
    EXPECT_EQ(passwords[4], "x:y;z");
}

TEST_F(Writers, EncodeTextsAreComposedForPartlyFailedDevices) {
    // Failed codes from 0x81000000 up are composed into a text; the same code with the success
    // flag set reads Success.
    std::vector<DEVICE_CFGENCODETEMPLATE> records = {
        Failed<DEVICE_CFGENCODETEMPLATE>(0x81000203), Failed<DEVICE_CFGENCODETEMPLATE>(0x800000E4),
        Failed<DEVICE_CFGENCODETEMPLATE>(0x800000E5), Succeeded<DEVICE_CFGENCODETEMPLATE>(0x81000203),
        Failed<DEVICE_CFGENCODETEMPLATE>(0x81000000)};
    // With 0 as the last argument a composed text ends in ",Reboot failed"; the next test passes 1
    // and gets no such ending.
    m_excel.WriteEncodeResult(records, 0);
    auto cells = SaveAndRead(6, 7);
    EXPECT_EQ(cells[2], "Config compression error: 5, Config smart encode error: 15,Reboot failed");
    EXPECT_EQ(cells[3], "Config Compression input error,Only support H.264 and H.265");
    EXPECT_EQ(cells[4], "Enable Smart Encode error,Only support TRUE and FALSE");
    EXPECT_EQ(cells[5], "Setting Success");
    EXPECT_EQ(cells[6], "Config compression error: 0, Config smart encode error: 0,Reboot failed");
    EXPECT_EQ(cells[7], "keep");  // beyond the vector
}

TEST_F(Writers, EncodeWithoutRebootFailureAndTranslatedTexts) {
    // The language file is written after SetUp chose the folder, and its entries still apply; each
    // composed piece has its own entry, so the whole text is built from translated parts.
    std::ofstream(m_dir.path() + "/Lang_0.xml")
        << "<L><T name=\"Setting Success\" value=\"设置成功\"/>"
           "<T name=\"Config compression error: \" value=\"Compression: \"/>"
           "<T name=\", Config smart encode error: \" value=\"; smart encode: \"/>"
           "<T name=\",Reboot failed\" value=\" (no reboot)\"/></L>";
    std::vector<DEVICE_CFGENCODETEMPLATE> records = {Failed<DEVICE_CFGENCODETEMPLATE>(0x81000203),
                                                     Succeeded<DEVICE_CFGENCODETEMPLATE>(),
                                                     Failed<DEVICE_CFGENCODETEMPLATE>(0x800000E4)};
    m_excel.WriteEncodeResult(records, 1);
    auto cells = SaveAndRead(6, 7);
    EXPECT_EQ(cells[2], "Compression: 5; smart encode: 15");
    EXPECT_EQ(cells[3], "设置成功");
    EXPECT_EQ(cells[4], "Config Compression input error,Only support H.264 and H.265");  // no entry: the key
}

TEST_F(Writers, NothingIsWrittenWithoutRecordsOrSheet) {
    std::vector<DEVICE_CFGENCODETEMPLATE> none;
    m_excel.WriteEncodeResult(none, 0);
    auto cells = SaveAndRead(6, 7);
    EXPECT_EQ(cells.size(), 2u);  // the title and "keep"

    // A file that did not open leaves an empty one-sheet workbook: no job sheet to write.
    CSaveToExcel other;
    // OpenExcel reports true for a missing file.
    ASSERT_TRUE(other.OpenExcel(m_dir.path() + "/missing.xlsx"));
    std::vector<DEVICE_MODIFYPWDTEMPLATE> records = {Succeeded<DEVICE_MODIFYPWDTEMPLATE>()};
    other.WriteModifyPwdResult(records);
    // The workbook opened from nothing has no job sheet, so the writer leaves no current sheet.
    EXPECT_EQ(other.GetCurrentSheet(), nullptr);
    other.CloseExcel();
}

TEST(ErrorTexts, EachWriterMapsItsCodes) {
    struct Case {
        uint32_t code;
        int encode, upgrade, device;
    } cases[] = {
        {0x80000002, 0, 0, 0},       {0x8000006C, 21, 21, 21},    {0x80000013, 18, 18, 47},
        {0x800001F7, 16, 16, 47},    {0x800001F8, 17, 17, 47},    {0x800000E4, 45, 47, 47},
        {0x800000E5, 46, 47, 47},    {0x800000D2, 26, 26, 26},    {0x800000DD, 37, 37, 37},
        {0x800000DE, 38, 38, 38},    {0x800000E3, 43, 43, 43},    {0x81000000, 44, 47, 47},
        {0x81FFFFFF, 44, 47, 47},    {0x82000000, 47, 47, 47},    {0, 47, 47, 47},
        {0x800001FA, 23, 23, 23},    {0x8000006A, 12, 12, 12},    {0x80000007, 19, 19, 19},
    };
    // Encode agrees with ErrorCodeToTextIndex; Upgrade and Device give 47 for the encode codes,
    // and Device also gives 47 for 0x80000013, 0x800001F7 and 0x800001F8; anything from 0x81000000
    // to 0x81FFFFFF is 44 in Encode, while 0x82000000 and 0 are 47 in every set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ErrorCodeToTextIndex(c.code), c.encode);
        EXPECT_EQ(ErrorCodeToTextRow(c.code, ResultCodeSet::Encode), c.encode);
        EXPECT_EQ(ErrorCodeToTextRow(c.code, ResultCodeSet::Upgrade), c.upgrade);
        EXPECT_EQ(ErrorCodeToTextRow(c.code, ResultCodeSet::Device), c.device);
    }
    // Rows of the text table are checked directly by index.
    EXPECT_STREQ(ErrorTextTable[27], L"The Section1_E IP addres is not valid!");
    EXPECT_STREQ(ErrorTextTable[36], L"The Section6_S IP addres is not valid!");
    EXPECT_STREQ(ErrorTextTable[43], L"The Section6_S IP addres greater than Section6_E IP addres!");
}

}  // namespace
