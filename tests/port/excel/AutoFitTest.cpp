// AutoFit of columns: the widths written into the sheet part, read back with openpyxl.
#include "WorkbookFixture.h"

#include <excel.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace workbook_test;

namespace {

struct Range {
    int max;
    double width;
    bool hidden;
};

struct ReadBack {
    std::map<int, Range> ranges;  // by first column
    std::map<std::string, std::string> cells;

    // The range that covers the column; null when the column has no width of its own.
    const Range* Covering(int column) const {
        for (const auto& [min, r] : ranges)
            if (min <= column && column <= r.max) return &r;
        return nullptr;
    }
};

ReadBack Read(const std::string& file) {
    std::string out;
    EXPECT_EQ(RunPythonScript(COLUMN_WIDTHS_SCRIPT, "read " + Quote(file), out), 0) << out;
    ReadBack book;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string part; std::getline(fields, part, '\t');) f.push_back(part);
        if (f.size() == 4) book.ranges[std::stoi(f[0])] = {std::stoi(f[1]), std::stod(f[2]), f[3] == "1"};
        else if (f.size() == 2) book.cells[f[0]] = f[1];
    }
    return book;
}

TEST(AutoFit, EachColumnFitsItsLongestText) {
    TempDir dir;
    const std::string file = dir.path() + "/widths.xlsx";
    std::string out;
    ASSERT_EQ(RunPythonScript(COLUMN_WIDTHS_SCRIPT, "make " + Quote(file), out), 0) << out;
    {
        excel::Application app;
        ASSERT_TRUE(app.GetWorkbooks().Open(file));
        excel::Worksheet* sheet = app.ActiveWorkbook()->GetWorksheet(1);
        ASSERT_TRUE(sheet->SetValue(3, 5, "a text of exactly forty characters......"));
        EXPECT_TRUE(sheet->AutoFitColumns(1, 3));
        EXPECT_TRUE(sheet->AutoFitColumns(5, 5));
        EXPECT_TRUE(sheet->AutoFitColumns(7, 7));
        EXPECT_FALSE(sheet->AutoFitColumns(0, 7));
        EXPECT_GT(sheet->ColumnWidth(1), 17);
        ASSERT_TRUE(app.ActiveWorkbook()->SaveAs(file)) << app.ActiveWorkbook()->LastError();
    }
    const ReadBack book = Read(file);

    // Longest text in characters (a full-width character counts two) per fitted column.
    const struct {
        int column;
        int characters;
    } fitted[] = {{1, 17}, {2, 1}, {3, 8}, {5, 40}};
    for (const auto& f : fitted) {
        SCOPED_TRACE(f.column);
        const Range* r = book.Covering(f.column);
        ASSERT_NE(r, nullptr);
        EXPECT_GE(r->width, f.characters);
        EXPECT_LT(r->width, f.characters + 1.5);  // fits, not a guess on the wide side
    }
    // The hidden range D:F keeps its width and stays hidden around the fitted E.
    for (int column : {4, 6}) {
        const Range* r = book.Covering(column);
        ASSERT_NE(r, nullptr) << column;
        EXPECT_EQ(r->width, 20) << column;
        EXPECT_TRUE(r->hidden) << column;
    }
    EXPECT_TRUE(book.Covering(5)->hidden);
    EXPECT_EQ(book.Covering(7), nullptr);  // empty: no width of its own
    EXPECT_EQ(book.Covering(8), nullptr);  // outside the fitted columns
    EXPECT_EQ(book.cells.at("A2"), "2.800.0000000.1.R");
    EXPECT_EQ(book.cells.at("C1"), "设备名称");
    EXPECT_EQ(book.cells.at("H1"), "12345");
    EXPECT_EQ(book.cells.size(), 9u);
}

TEST(AutoFit, NewSheetGetsColumnWidthsBeforeItsCells) {
    TempDir dir;
    const std::string file = dir.path() + "/new.xlsx";
    {
        excel::Application app;
        excel::Workbook* book = app.GetWorkbooks().Add();
        excel::Worksheet* sheet = book->GetWorksheet(1);
        sheet->SetValue(1, 2, "Subnet Mask");
        sheet->SetValue(2, 2, "255.255.255.0");
        EXPECT_TRUE(sheet->AutoFitColumns(1, 9));
        ASSERT_TRUE(book->SaveAs(file)) << book->LastError();
    }
    const ReadBack book = Read(file);
    ASSERT_EQ(book.ranges.size(), 1u);
    const Range* r = book.Covering(2);
    ASSERT_NE(r, nullptr);
    EXPECT_GE(r->width, 13);
    EXPECT_EQ(book.cells.at("B2"), "255.255.255.0");
}

}  // namespace
