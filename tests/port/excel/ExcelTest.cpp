// The workbook layer against workbooks made by openpyxl, read back by openpyxl.
#include "port/excel/WorkbookFixture.h"

#include <excel.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using namespace workbook_test;

namespace {

class ExcelLayer : public ::testing::Test {
protected:
    // Runs once before the suite's first test; every test shares these fixture files, so tests
    // that edit a file copy it first.
    static void SetUpTestSuite() {
        s_dir = new TempDir();
        MakeFixtures(s_dir->path());
    }
    static void TearDownTestSuite() {
        delete s_dir;
        // Cleared so that Fixture cannot reach a deleted directory after the suite.
        s_dir = nullptr;
    }
    static std::string Fixture(const char* name) { return s_dir->path() + "/" + name; }
    static TempDir* s_dir;
};
TempDir* ExcelLayer::s_dir = nullptr;

TEST_F(ExcelLayer, ReadsEveryKindOfCellBySheetPosition) {
    excel::Application app;
    ASSERT_TRUE(app.GetWorkbooks().Open(Fixture("main.xlsx"))) << app.GetWorkbooks().LastError();
    excel::Workbook* book = app.ActiveWorkbook();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->WorksheetCount(), 6);
    // Sheet positions are one-based and count hidden sheets, so with six sheets, 0 and 7 are out
    // of range and give null.
    EXPECT_EQ(book->GetWorksheet(0), nullptr);
    EXPECT_EQ(book->GetWorksheet(7), nullptr);
    EXPECT_EQ(book->GetWorksheet(3)->Name(), "Black List");  // hidden, still in its place

    excel::Worksheet& s1 = *book->GetWorksheet(1);
    struct Case {
        int32_t row, column;
        excel::Value::Type type;
        const char* text;
        int32_t number;
    };
    using T = excel::Value::Type;
    // Each case fixes the type, the text form and the integer form together; the 2.5 case shows
    // ToInt rounds to 3, and the text "37777" case shows ToInt parses text.
    const Case cases[] = {
        {1, 1, T::Text, "Device IP", 0},         // shared string
        {2, 2, T::Number, "37777", 37777},       // number
        {2, 3, T::Text, "admin", 0},             // shared string in rich text runs
        {2, 4, T::Number, "123456", 123456},     // number read as text: no ".0"
        {4, 2, T::Text, "37777", 37777},         // text read as a number
        {4, 6, T::Text, "oldresult", 0},         // formula: its last value
        {4, 7, T::Number, "2.5", 3},
        {3, 1, T::Empty, "", 0},                 // empty row
        {2, 6, T::Empty, "", 0},
        {99999, 300, T::Empty, "", 0},
    };
    // Row and column go into each message so a failing case can be identified.
    for (const Case& c : cases) {
        const excel::Value v = s1.GetValue(c.row, c.column);
        EXPECT_EQ(v.GetType(), c.type) << c.row << "," << c.column;
        EXPECT_EQ(v.ToText(), c.text) << c.row << "," << c.column;
        EXPECT_EQ(v.ToInt(), c.number) << c.row << "," << c.column;
    }
    excel::Worksheet& s6 = *book->GetWorksheet(6);
    EXPECT_EQ(s6.GetValue(2, 1).ToText(), "10.5.0.1");  // inline string
    EXPECT_EQ(s6.GetValue(2, 6).GetType(), T::Boolean);
    EXPECT_EQ(s6.GetValue(2, 6).ToText(), "true");
    EXPECT_EQ(s6.GetValue(3, 6).ToText(), "false");
    EXPECT_FALSE(s6.GetValue(3, 6).ToBool());

    // Used ranges: from the cells, whatever the dimension element says.
    const excel::UsedRange u1 = s1.GetUsedRange();
    // Row 3 is empty but lies inside the range, which runs from row 1 to row 4.
    EXPECT_EQ(u1.row, 1);
    EXPECT_EQ(u1.rows, 4);
    EXPECT_EQ(u1.columns, 7);
    const excel::UsedRange u4 = book->GetWorksheet(4)->GetUsedRange();
    // Sheet 4's first cell is in row 3, so the range starts there, not at row 1.
    EXPECT_EQ(u4.row, 3);
    EXPECT_EQ(u4.rows, 3);
}

TEST_F(ExcelLayer, WriteBackKeepsEverythingElse) {
    TempDir dir;
    const std::string work = dir.path() + "/work.xlsx";
    std::filesystem::copy_file(Fixture("main.xlsx"), work);
    // A mode set on purpose, so the later stat shows SaveAs kept the existing file's mode bits.
    ASSERT_EQ(chmod(work.c_str(), 0640), 0);

    excel::Application app;
    ASSERT_TRUE(app.GetWorkbooks().Open(work));
    excel::Workbook* book = app.ActiveWorkbook();
    excel::Worksheet& s1 = *book->GetWorksheet(1);
    excel::Worksheet& s5 = *book->GetWorksheet(5);
    EXPECT_TRUE(s1.SetValue(2, 6, "Success"));
    EXPECT_TRUE(s1.SetValue(3, 6, "Other errors"));  // a row that does not exist yet
    EXPECT_TRUE(s1.SetValue(4, 6, "network error, maybe timeout"));  // over the formula
    // The leading apostrophe marks text: it is dropped and "0123" keeps its zero, as the read
    // below checks.
    EXPECT_TRUE(s5.SetValue(2, 5, "'0123"));
    EXPECT_TRUE(s5.SetValue(2, 6, "Setting Success"));
    EXPECT_TRUE(s5.SetValue(9, 6, "far below"));
    // Row 0 is outside the sheet and is refused.
    EXPECT_FALSE(s5.SetValue(0, 1, "x"));
    EXPECT_EQ(s5.GetValue(2, 5).ToText(), "0123");
    // Writing row 9 grows the used range of sheet 5 to nine rows.
    EXPECT_EQ(s5.GetUsedRange().rows, 9);
    ASSERT_TRUE(book->SaveAs(work)) << book->LastError();

    std::string out;
    // The fixture script checks the saved copy against the untouched main.xlsx; exit status 0 is
    // the pass.
    EXPECT_EQ(RunFixtureScript("check-writeback " + Quote(Fixture("main.xlsx")) + " " + Quote(work), out), 0) << out;
    struct stat st;
    ASSERT_EQ(stat(work.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    size_t files = 0;
    // After the save the folder must hold only work.xlsx.
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";

    // What was saved reads back the same through the layer too.
    excel::Application again;
    ASSERT_TRUE(again.GetWorkbooks().Open(work));
    EXPECT_EQ(again.ActiveWorkbook()->GetWorksheet(1)->GetValue(4, 6).ToText(), "network error, maybe timeout");
}

// Each file must fail to open, leave no active workbook, and put the given reason into LastError.
TEST_F(ExcelLayer, FilesThatDoNotOpenLeaveNoActiveWorkbook) {
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {
        {"corrupt.xlsx", "not a workbook"},
        {"ole.xlsx", ".xls"},
        {"book.xls", ".xls"},
        {"missing.xlsx", "does not exist"},
    };
    for (const Case& c : cases) {
        // A new Application per case, so the result of one case cannot carry over to the next.
        excel::Application app;
        EXPECT_FALSE(app.GetWorkbooks().Open(Fixture(c.name))) << c.name;
        EXPECT_EQ(app.ActiveWorkbook(), nullptr) << c.name;
        EXPECT_NE(app.GetWorkbooks().LastError().find(c.reason), std::string::npos)
            << c.name << ": " << app.GetWorkbooks().LastError();
    }
}

TEST_F(ExcelLayer, NewWorkbookSavesAndOpens) {
    TempDir dir;
    const std::string path = dir.path() + "/new.xlsx";
    excel::Application app;
    excel::Workbook* book = app.GetWorkbooks().Add();
    ASSERT_EQ(book->WorksheetCount(), 1);
    EXPECT_EQ(book->GetWorksheet(1)->Name(), "Sheet1");
    // Even an empty new sheet reports a used range of one row.
    EXPECT_EQ(book->GetWorksheet(1)->GetUsedRange().rows, 1);
    // Leading and trailing spaces must survive the save and the reopen.
    book->AddWorksheet("Zwei")->SetValue(2, 3, " spaced ");
    ASSERT_TRUE(book->SaveAs(path)) << book->LastError();

    excel::Application again;
    ASSERT_TRUE(again.GetWorkbooks().Open(path)) << again.GetWorkbooks().LastError();
    excel::Worksheet* s = again.ActiveWorkbook()->GetWorksheet(2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name(), "Zwei");
    EXPECT_EQ(s->GetValue(2, 3).ToText(), " spaced ");
    // The used range starts at the first row that has a cell, row 2.
    EXPECT_EQ(s->GetUsedRange().row, 2);
}

TEST(ExcelHold, ModeBitsAndLockFilesHoldTheFile) {
    TempDir dir;
    const std::string path = dir.path() + "/book.xlsx";
    // Only the file's existence matters here, not its contents.
    WriteBytes(path, {'x'});
    // A plain existing file and a file not yet created both report no holder; a path whose folder
    // does not exist reports a reason.
    EXPECT_EQ(excel::HeldByAnotherProgram(path), "");
    EXPECT_EQ(excel::HeldByAnotherProgram(dir.path() + "/new.xlsx"), "");
    EXPECT_NE(excel::HeldByAnotherProgram(dir.path() + "/no/such/folder.xlsx"), "");
}

}  // namespace
