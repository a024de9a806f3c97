// The workbook session: availability, open, the write-back test, close, sheet selection, and
// the files it must never save over.
#include "port/excel/WorkbookFixture.h"

#include "workbook/SaveToExcel.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

using namespace workbook_test;

namespace {

// Tests the CSaveToExcel session against workbooks that MakeFixtures builds once per suite in a
// shared temporary folder. Tests that change a file work on a copy in their own per-test folder.
// The static s_dir is created before the first Session test and deleted after the last one, and
// m_dir lives only as long as each test object. The cases cover the install probe, the path and
// bit helpers, open and close, sheet selection by key, and the write-back test. That test must
// leave a held, unopened or over-long workbook byte-for-byte unchanged. Reading past one broken
// sheet and the generated templates are also covered.
class Session : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir();
        MakeFixtures(s_dir->path());
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    // Returns a path in the shared fixture folder; the saving tests copy from here and write only
    // to their copies.
    static std::string Fixture(const std::string& name) { return s_dir->path() + "/" + name; }
    // A fresh copy of the main fixture in its own folder.
    std::string CopyMain(const std::string& name = "book.xlsx") {
        const std::string path = m_dir.path() + "/" + name;
        // overwrite_existing lets one test call CopyMain twice with the same name without an
        // exception from copy_file.
        std::filesystem::copy_file(Fixture("main.xlsx"), path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    static TempDir* s_dir;
    TempDir m_dir;
};
TempDir* Session::s_dir = nullptr;

// With no probe injected, the workbook layer alone counts as installed and returns 0. Each case
// then injects an OfficeProbe: false first gives 1, true/false/false also gives 1, true/false/true
// gives 2, and all true gives 0.
TEST(SessionProbe, WorkbookLayerCountsAsInstalled) {
    CSaveToExcel excel;
    EXPECT_EQ(excel.CheckExcelInstalled(), 0);
    struct Case {
        CSaveToExcel::OfficeProbe probe;
        int expected;
    } cases[] = {
        {{false, true, true}, 1},  // nothing registered, whatever the objects say
        {{true, false, false}, 1},
        {{true, false, true}, 2},
        {{true, true, true}, 0},
    };
    for (const Case& c : cases) {
        CSaveToExcel::SetOfficeProbeForTest(c.probe);
        EXPECT_EQ(excel.CheckExcelInstalled(), c.expected);
    }
    // The probe is static and shared by every CSaveToExcel, so it is reset with nullopt to keep
    // later tests on the default answer.
    CSaveToExcel::SetOfficeProbeForTest(std::nullopt);
}

TEST(SessionHelpers, PathNormalisationAndBitText) {
    // Forward slashes become backslashes and a doubled forward slash collapses, while a doubled
    // backslash is kept as written.
    EXPECT_EQ(NormalizeWorkbookPath("C:/jobs/book.xlsx"), "C:\\jobs\\book.xlsx");
    EXPECT_EQ(NormalizeWorkbookPath("C://book.xlsx"), "C:\\book.xlsx");
    EXPECT_EQ(NormalizeWorkbookPath("D:\\a\\\\b.xlsx"), "D:\\a\\\\b.xlsx");
    // Bits are written lowest first: 5 is binary 101, giving "10100000". 384 is 0x180, and only
    // its low byte 0x80 shows, as "00000001".
    EXPECT_EQ(ByteToBitString(5), "10100000");
    EXPECT_EQ(ByteToBitString(384), "00000001");
}

TEST_F(Session, CloseAndSelectSheet) {
    CSaveToExcel excel;
    // Closing with nothing open succeeds, and so does closing twice in a row.
    EXPECT_TRUE(excel.CloseExcel());  // never opened
    EXPECT_TRUE(excel.CloseExcel());
    EXPECT_FALSE(excel.SelectSheet("pwd"));
    ASSERT_TRUE(excel.OpenExcel(Fixture("main.xlsx")));
    // Keys map to sheet titles; "gone" maps to a title the workbook does not contain.
    excel.SetSheetName("pwd", "Modify Password");
    excel.SetSheetName("gone", "No Such Sheet");
    EXPECT_FALSE(excel.SelectSheet("unknown"));
    // A failed selection with no earlier one leaves no current sheet.
    EXPECT_EQ(excel.GetCurrentSheet(), nullptr);
    EXPECT_TRUE(excel.SelectSheet("pwd"));
    EXPECT_EQ(excel.GetCurrentSheet()->Name(), "Modify Password");
    // A key whose title is missing fails but keeps the sheet selected before it.
    EXPECT_FALSE(excel.SelectSheet("gone"));
    EXPECT_EQ(excel.GetCurrentSheet()->Name(), "Modify Password");
    EXPECT_TRUE(excel.CloseExcel());
    EXPECT_EQ(excel.GetWorkbook(), nullptr);
}

// Saving over the same path the workbook came from must pass, leave display alerts on, and leave
// the session able to read the password sheet.
TEST_F(Session, WriteBackTestPassesOnAFreeFile) {
    const std::string path = CopyMain();
    CSaveToExcel excel;
    ASSERT_EQ(excel.CheckExcelInstalled(), 0);
    ASSERT_TRUE(excel.OpenExcel(path));
    EXPECT_TRUE(excel.SaveAsExcel(path)) << excel.GetErrorText();
    EXPECT_TRUE(excel.GetDisplayAlerts());
    std::vector<DEVICE_MODIFYPWDTEMPLATE> v;
    excel.ReadPasswordSheet(v);
    EXPECT_EQ(v.size(), 3u);
    excel.CloseExcel();
}

// Each case blocks write-back a different way: file mode 0400, folder mode 0500, or a lock file
// beside the workbook named in the "~$name" or ".~lock.name#" style.
TEST_F(Session, WriteBackTestFailsOnAHeldFile) {
    struct Case {
        const char* what;
        std::function<void(const std::string& folder, const std::string& file)> hold;
    } cases[] = {
        {"read-only file", [](const std::string&, const std::string& f) { chmod(f.c_str(), 0400); }},
        {"folder without write permission", [](const std::string& d, const std::string&) { chmod(d.c_str(), 0500); }},
        {"spreadsheet lock file", [](const std::string& d, const std::string&) { WriteBytes(d + "/~$book.xlsx", {'x'}); }},
        {"office suite lock file",
         [](const std::string& d, const std::string&) { WriteBytes(d + "/.~lock.book.xlsx#", {'x'}); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.path() + "/book.xlsx";
        std::filesystem::copy_file(Fixture("main.xlsx"), path);
        const std::vector<char> before = ReadBytes(path);
        CSaveToExcel excel;
        ASSERT_TRUE(excel.OpenExcel(path));
        // The hold is applied only after OpenExcel, so the open succeeds and only the save meets
        // the obstacle.
        c.hold(dir.path(), path);
        EXPECT_FALSE(excel.SaveAsExcel(path)) << c.what;
        EXPECT_FALSE(excel.GetErrorText().empty()) << c.what;
        EXPECT_FALSE(excel.GetDisplayAlerts()) << c.what;  // left off after a failed save
        EXPECT_EQ(ReadBytes(path), before) << c.what;
        excel.CloseExcel();
        // Write permission is restored so the folder can be listed here and removed when TempDir
        // goes out of scope.
        chmod(dir.path().c_str(), 0700);
        size_t files = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
        // At most the workbook and the lock file some cases add may remain; a third entry is a
        // leftover from the save attempt.
        EXPECT_LE(files, 2u) << c.what << ": a temporary file was left behind";
    }
}

TEST_F(Session, AWorkbookThatDidNotOpenIsNeverSaved) {
    // These are a corrupt archive, OLE content under an .xlsx name, and a legacy .xls. Each opens
    // as an empty workbook with an error text. Saving is refused over the source and to a new
    // path, and no new file appears.
    for (const char* name : {"corrupt.xlsx", "ole.xlsx", "book.xls"}) {
        const std::string path = m_dir.path() + "/" + name;
        std::filesystem::copy_file(Fixture(name), path);
        const std::vector<char> before = ReadBytes(path);
        CSaveToExcel excel;
        ASSERT_TRUE(excel.OpenExcel(path)) << name;  // an empty workbook stands in
        ASSERT_NE(excel.GetWorkbook(), nullptr);
        EXPECT_FALSE(excel.GetErrorText().empty()) << name;
        std::vector<DEVICE_BATCHTEMPLATE> v;
        excel.ReadUpgradeSheet(v);
        EXPECT_TRUE(v.empty()) << name;
        EXPECT_FALSE(excel.SaveAsExcel(path)) << name;
        const std::string elsewhere = m_dir.path() + "/elsewhere.xlsx";
        EXPECT_FALSE(excel.SaveAsExcel(elsewhere)) << name;
        EXPECT_FALSE(std::filesystem::exists(elsewhere)) << name;
        EXPECT_EQ(ReadBytes(path), before) << name;
        excel.CloseExcel();
    }
    CSaveToExcel excel;
    // The .xls case's error text must name the extension.
    excel.OpenExcel(Fixture("book.xls"));
    EXPECT_NE(excel.GetErrorText().find(".xls"), std::string::npos) << excel.GetErrorText();
}

TEST_F(Session, AnUnreadableSheetIsNamedAndTakesNoResults) {
    // Sheet 2 nested deeper than any workbook part: the others still read.
    const std::string path = CopyMain();
    // The worksheet is nested 1200 elements deep inside sheetData; it replaces sheet2.xml in the
    // copy while the other parts stay readable.
    std::string deep = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    for (int i = 0; i < 1200; ++i) deep += "<x>";
    for (int i = 0; i < 1200; ++i) deep += "</x>";
    deep += "</sheetData></worksheet>";
    int err = 0;
    zip_t* z = zip_open(path.c_str(), 0, &err);
    ASSERT_NE(z, nullptr);
    // zip_name_locate returns -1 when the entry is absent, which the next assertion catches.
    const zip_int64_t index = zip_name_locate(z, "xl/worksheets/sheet2.xml", 0);
    ASSERT_GE(index, 0);
    // With freep 0 libzip does not free the buffer and reads it when zip_close writes the archive,
    // so deep must outlive that call.
    ASSERT_EQ(zip_file_replace(z, static_cast<zip_uint64_t>(index), zip_source_buffer(z, deep.data(), deep.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    // The snapshot is taken after the edit, so the last comparison checks only what the session
    // itself wrote.
    const std::vector<char> before = ReadBytes(path);

    CSaveToExcel excel;
    ASSERT_TRUE(excel.OpenExcel(path));
    std::vector<DEVICE_BATCHTEMPLATE> upgrade;
    excel.ReadUpgradeSheet(upgrade);
    EXPECT_EQ(upgrade.size(), 3u);
    EXPECT_EQ(excel.GetErrorText(), "");
    std::vector<DEVICE_ADDWHITETEMPLATE> white;
    excel.ReadWhiteListSheet(white);
    EXPECT_TRUE(white.empty());
    // The white list reader gives no rows, and its error text names the sheet's title.
    EXPECT_NE(excel.GetErrorText().find("White List"), std::string::npos) << excel.GetErrorText();
    excel.CloseExcel();

    ASSERT_TRUE(excel.OpenExcel(path));
    std::vector<DEVICE_ADDWHITETEMPLATE> results(2);
    // Writing results into the unreadable sheet fails; the error names the archive part, and the
    // file bytes stay unchanged.
    excel.WriteWhiteListResult(results);
    EXPECT_NE(excel.GetErrorText().find("xl/worksheets/sheet2.xml"), std::string::npos) << excel.GetErrorText();
    excel.CloseExcel();
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(Session, PathThatAJobRecordCannotHoldIsRefused) {
    // Folders nested until the workbook's path is exactly the longest a record holds, and one
    // byte longer.
    std::string folder = m_dir.path();
    const std::string file = "/book.xlsx";
    // Adds 50-byte folders while at least 60 bytes remain below the limit, leaving room for the
    // exact padding step.
    while (folder.size() + file.size() + 60 < kMaxWorkbookPath) {
        folder += "/" + std::string(50, 'd');
        std::filesystem::create_directory(folder);
    }
    // The 1 is for the '/' appended next, so folder plus "/book.xlsx" comes to exactly
    // kMaxWorkbookPath bytes.
    const size_t rest = kMaxWorkbookPath - folder.size() - file.size() - 1;
    folder += '/';
    folder.append(rest, 'e');
    std::filesystem::create_directory(folder);
    const std::string fits = folder + file;
    ASSERT_EQ(fits.size(), kMaxWorkbookPath);
    std::filesystem::copy_file(Fixture("main.xlsx"), fits);
    {
        CSaveToExcel excel;
        ASSERT_TRUE(excel.OpenExcel(fits)) << excel.GetErrorText();
        std::vector<DEVICE_IPMODIFYTEMPLATE> v;
        excel.ReadModifyIPSheet(v);
        ASSERT_EQ(v.size(), 2u);
        // Each record keeps the workbook's full path, and here it is not cut.
        EXPECT_EQ(std::string(v[1].szExcelPath), fits);
        excel.CloseExcel();
    }
    // "xbook.xlsx" is one byte longer than "book.xlsx", so this path is the limit plus one.
    const std::string longer = folder + "/xbook.xlsx";
    std::filesystem::copy_file(Fixture("main.xlsx"), longer);
    CSaveToExcel excel;
    // Open is refused; the reader then gives no rows and the save fails.
    EXPECT_FALSE(excel.OpenExcel(longer));
    EXPECT_NE(excel.GetErrorText().find("255"), std::string::npos) << excel.GetErrorText();
    std::vector<DEVICE_IPMODIFYTEMPLATE> v;
    excel.ReadModifyIPSheet(v);
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(excel.SaveAsExcel(longer));
    excel.CloseExcel();
}

TEST(Templates, GeneratedTemplatesHaveSixJobSheets) {
    // The templates are built next to the programs, this test among them.
    const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    struct Case {
        const char* file;
        const char* lang;
    } cases[] = {{"GravlimTemplet.xlsx", "en"}, {"批量操作模板.xlsx", "zh"}};
    for (const Case& c : cases) {
        std::string out;
        // The script's output is captured in out and printed if the check fails.
        EXPECT_EQ(RunFixtureScript("check-template " + Quote(folder + c.file) + " " + c.lang, out), 0) << c.file << out;
        // Unfilled, each sheet gives its reader no rows.
        CSaveToExcel excel;
        ASSERT_TRUE(excel.OpenExcel(folder + c.file));
        std::vector<DEVICE_ADDWHITETEMPLATE> v;
        excel.ReadWhiteListSheet(v);
        EXPECT_TRUE(v.empty());
        excel.CloseExcel();
    }
}

}  // namespace
