// Parts that cannot be read are errors naming the part, never an empty workbook or sheet, and
// the user's file stays as it was; edits rewrite only their rows.
#include "port/excel/WorkbookFixture.h"

#include <excel.h>

#include <gtest/gtest.h>
#include <zip.h>

#include <map>

using namespace workbook_test;

namespace {

using Parts = std::map<std::string, std::string>;

// Names two sheets by relationship id; kRels maps rId1 and rId2 to the sheet parts and rId3 to the
// shared strings, so removing one part breaks exactly one link.
const char* kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
    R"(<sheet name="Upgrade" sheetId="1" r:id="rId1"/><sheet name="White List" sheetId="2" r:id="rId2"/></sheets></workbook>)";
const char* kRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(</Relationships>)";

// Wraps rows in a minimal worksheet whose dimension says A1 whatever the rows hold, so tests can
// see the layer go by the cells and rewrite the dimension on save.
std::string Sheet(const std::string& rows) {
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1"/><sheetData>)" +
           rows + "</sheetData></worksheet>";
}

// Builds depth opening tags followed by as many closing ones, for example Nested(2) is
// "<x><x></x></x>": well-formed XML whose only fault is depth; the tests use 1200 levels.
std::string Nested(size_t depth) {
    std::string s;
    for (size_t i = 0; i < depth; ++i) s += "<x>";
    for (size_t i = 0; i < depth; ++i) s += "</x>";
    return s;
}

// Two sheets whose title rows use the shared strings.
Parts GoodParts() {
    // The minimal package: root relationships to the workbook, the workbook and its relationships,
    // two shared strings at indexes 0 and 1, and two sheets whose A1 cells refer to index 0.
    return {
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" )"
         R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", kWorkbook},
        {"xl/_rels/workbook.xml.rels", kRels},
        {"xl/sharedStrings.xml",
         R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>Device IP</t></si><si><t>Port</t></si></sst>)"},
        {"xl/worksheets/sheet1.xml",
         Sheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
               R"(<row r="2"><c r="A2" t="inlineStr"><is><t>10.0.0.1</t></is></c><c r="B2"><v>37777</v></c></row>)")},
        {"xl/worksheets/sheet2.xml", Sheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)")},
    };
}

// Parts is a std::map, so members are added in name order; their buffers are read only at
// zip_close, so parts must outlive it.
void WritePackage(const std::string& path, const Parts& parts) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : parts) {
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Returns an empty string both when the archive does not open and when the part is absent.
std::string ReadPart(const std::string& path, const std::string& name) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) return {};
    zip_stat_t st;
    std::string data;
    if (zip_stat(z, name.c_str(), 0, &st) == 0) {
        data.resize(st.size);
        zip_file_t* f = zip_fopen(z, name.c_str(), 0);
        zip_fread(f, data.data(), data.size());
        zip_fclose(f);
    }
    zip_discard(z);
    return data;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A broken part that the whole workbook depends on must fail Open, name the part in LastError, and
// give the reason where the case lists one.
TEST(UnreadableParts, WholeWorkbookPartsMakeTheOpenFail) {
    struct Case {
        const char* what;
        std::function<void(Parts&)> spoil;
        std::vector<std::string> said;
    } cases[] = {
        {"shared string nested too deep",
         [](Parts& p) { p["xl/sharedStrings.xml"].insert(p["xl/sharedStrings.xml"].find("</si>"), Nested(1200)); },
         {"xl/sharedStrings.xml", "nested deeper"}},
        {"malformed shared strings", [](Parts& p) { p["xl/sharedStrings.xml"].resize(60); },
         {"xl/sharedStrings.xml"}},
        {"missing shared strings", [](Parts& p) { p.erase("xl/sharedStrings.xml"); },
         {"xl/sharedStrings.xml", "missing"}},
        {"missing workbook relationships", [](Parts& p) { p.erase("xl/_rels/workbook.xml.rels"); },
         {"xl/_rels/workbook.xml.rels", "missing"}},
        {"malformed workbook relationships", [](Parts& p) { p["xl/_rels/workbook.xml.rels"] += "<"; },
         {"xl/_rels/workbook.xml.rels"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.path() + "/book.xlsx";
        // A fresh copy of the good parts for each case, so only one fault is present at a time.
        Parts parts = GoodParts();
        c.spoil(parts);
        WritePackage(path, parts);
        // The bytes are kept to show, after the refused saves, that nothing rewrote the failed
        // file.
        const std::vector<char> before = ReadBytes(path);
        excel::Application app;
        EXPECT_FALSE(app.GetWorkbooks().Open(path)) << c.what;
        EXPECT_EQ(app.ActiveWorkbook(), nullptr) << c.what;
        for (const std::string& s : c.said)
            EXPECT_TRUE(Contains(app.GetWorkbooks().LastError(), s)) << c.what << ": " << app.GetWorkbooks().LastError();

        // The layer itself never lets a new workbook replace the file that failed, by any name.
        excel::Workbook* standIn = app.GetWorkbooks().Add();
        // The second name reaches the same file through "./", so the refusal must hold for another
        // spelling of the same path, and the error must say the file did not open.
        for (const std::string& name : {path, dir.path() + "/./book.xlsx"}) {
            EXPECT_FALSE(standIn->SaveAs(name)) << c.what;
            EXPECT_TRUE(Contains(standIn->LastError(), "did not open")) << standIn->LastError();
        }
        EXPECT_EQ(ReadBytes(path), before) << c.what;
        // A different file name is accepted, so the refusal applies only to the file that failed.
        EXPECT_TRUE(standIn->SaveAs(dir.path() + "/other.xlsx")) << standIn->LastError();
    }
}

// A broken sheet part does not fail the open: the good sheet reads normally, and the bad one keeps
// position 2, carries an error naming its title, its part and the reason, and refuses edits.
TEST(UnreadableParts, OneSheetUnreadableTheOthersRead) {
    struct Case {
        const char* what;
        std::function<void(Parts&)> spoil;
        const char* said;
    } cases[] = {
        {"nested too deep", [](Parts& p) { p["xl/worksheets/sheet2.xml"] = Sheet("<row r=\"2\">" + Nested(1200) + "</row>"); },
         "nested deeper"},
        {"malformed", [](Parts& p) { p["xl/worksheets/sheet2.xml"] = Sheet("<row r=\"2\"><c></row>"); }, "does not close"},
        {"missing", [](Parts& p) { p.erase("xl/worksheets/sheet2.xml"); }, "missing"},
        {"over the size cap",
         [](Parts& p) { p["xl/worksheets/sheet2.xml"] = Sheet("") + std::string((64u << 20) + 1, ' '); }, "larger than"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.path() + "/book.xlsx";
        Parts parts = GoodParts();
        c.spoil(parts);
        WritePackage(path, parts);
        const std::vector<char> before = ReadBytes(path);
        excel::Application app;
        ASSERT_TRUE(app.GetWorkbooks().Open(path)) << c.what << ": " << app.GetWorkbooks().LastError();
        excel::Workbook* book = app.ActiveWorkbook();
        ASSERT_EQ(book->WorksheetCount(), 2) << c.what;  // it keeps its place
        excel::Worksheet* good = book->GetWorksheet(1);
        EXPECT_EQ(good->Error(), "") << c.what;
        EXPECT_EQ(good->GetValue(1, 1).ToText(), "Device IP");
        EXPECT_EQ(good->GetValue(2, 2).ToInt(), 37777);
        excel::Worksheet* bad = book->GetWorksheet(2);
        const std::string error = bad->Error();
        EXPECT_TRUE(Contains(error, "White List") && Contains(error, "xl/worksheets/sheet2.xml") && Contains(error, c.said))
            << c.what << ": " << error;
        EXPECT_FALSE(bad->SetValue(2, 3, "Setting Success")) << c.what;
        // The refused write must leave the file byte for byte as it was.
        EXPECT_EQ(ReadBytes(path), before) << c.what;
    }
}

// After the save, untouched rows must appear in the part exactly as written, quotes and comment
// included, while edited rows are rewritten and still read back right.
TEST(SheetRewrite, OnlyEditedRowsAreWrittenAgain) {
    TempDir dir;
    const std::string path = dir.path() + "/book.xlsx";
    Parts parts = GoodParts();
    // Rows as other programs write them: single quotes, a comment, references, cells without
    // references, a prefix-free shared formula.
    const std::string row1 = R"(<row r='1' spans="1:2"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)";
    // Cells without a reference take the next columns, A2 and B2, which the expected "80" at row
    // 2, column 2 confirms; the entities read as "&" and "A".
    const std::string row2 = R"(<row r="2"><c t="inlineStr"><is><t>10.0.0.1 &amp; &#x41;</t></is></c><c><v>80</v></c></row>)";
    // C4 holds a formula; writing over it must drop the formula, which the check for "B4*2" below
    // confirms.
    const std::string row4 = R"(<row r="4" spans="1:3"><c r="B4" s="1"><v>1</v></c><c r="C4"><f>B4*2</f><v>2</v></c></row>)";
    const std::string row6 = R"(<row r="6"><!-- kept --><c r="A6"><v>6</v></c></row>)";
    parts["xl/worksheets/sheet1.xml"] = Sheet(row1 + row2 + row4 + row6);
    WritePackage(path, parts);
    {
        excel::Application app;
        ASSERT_TRUE(app.GetWorkbooks().Open(path));
        excel::Worksheet* s = app.ActiveWorkbook()->GetWorksheet(1);
        EXPECT_EQ(s->GetValue(2, 1).ToText(), "10.0.0.1 & A");
        EXPECT_TRUE(s->SetValue(2, 3, "Setting Success"));
        EXPECT_TRUE(s->SetValue(4, 1, "before B4"));  // a new cell in front of others
        EXPECT_TRUE(s->SetValue(4, 3, "over the formula"));
        EXPECT_TRUE(s->SetValue(5, 2, "a new row"));
        EXPECT_TRUE(s->SetValue(9, 1, " trailing "));
        // The second write to C2 replaces the first, and the "<" must be escaped on save to read
        // back as "x < y".
        EXPECT_TRUE(s->SetValue(2, 3, "x < y"));  // the last value counts
        // Row 3 is written after rows 4, 5 and 9 yet must read back as row 3, between rows 2 and
        // 4.
        EXPECT_TRUE(s->SetValue(3, 1, "after a sort"));
        ASSERT_TRUE(app.ActiveWorkbook()->SaveAs(path)) << app.ActiveWorkbook()->LastError();
    }
    const std::string part = ReadPart(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(Contains(part, row1)) << part;
    EXPECT_TRUE(Contains(part, row6)) << part;
    // The dimension is recomputed from the cells: columns A to C, rows 1 to 9.
    EXPECT_TRUE(Contains(part, R"(<dimension ref="A1:C9"/>)")) << part;
    EXPECT_FALSE(Contains(part, "B4*2")) << part;
    excel::Application app;
    ASSERT_TRUE(app.GetWorkbooks().Open(path));
    excel::Worksheet* s = app.ActiveWorkbook()->GetWorksheet(1);
    const std::pair<std::pair<int, int>, std::string> expected[] = {
        {{1, 1}, "Device IP"}, {{2, 1}, "10.0.0.1 & A"}, {{2, 2}, "80"},   {{2, 3}, "x < y"},
        {{4, 1}, "before B4"}, {{4, 2}, "1"},            {{4, 3}, "over the formula"},
        {{3, 1}, "after a sort"}, {{5, 2}, "a new row"}, {{6, 1}, "6"},            {{9, 1}, " trailing "},
    };
    for (const auto& [cell, text] : expected)
        EXPECT_EQ(s->GetValue(cell.first, cell.second).ToText(), text) << cell.first << "," << cell.second;
    const excel::UsedRange u = s->GetUsedRange();
    // Used range after the edits: rows 1 to 9 and columns A to C.
    EXPECT_EQ(u.rows, 9);
    EXPECT_EQ(u.columns, 3);
}

}  // namespace
