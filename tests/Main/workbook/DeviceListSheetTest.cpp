// The device list sheet through the workbook layer, read back with openpyxl.
#include "port/excel/WorkbookFixture.h"

#include "app/LanguageTable.h"
#include "Main/app/ScopedLanguage.h"
#include "workbook/SaveToExcel.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

using namespace workbook_test;

namespace {

// One dumped sheet, with cells keyed by (row, column); a cell the dump did not list reads as an
// empty string.
struct Sheet {
    std::string name;
    std::map<std::pair<int, int>, std::string> cells;
    std::string At(int row, int column) const {
        auto it = cells.find({row, column});
        return it == cells.end() ? std::string() : it->second;
    }
};

std::string RunScript(const std::string& args) {
    // stderr is merged into the output, so a script failure's message shows in the assertion
    // below.
    const std::string cmd = "/usr/bin/python3 " + Quote(DEVICE_LIST_SCRIPT) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    EXPECT_NE(p, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    while (p && (n = fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, n);
    // pclose waits for the script and returns its exit status; -1 when it never started, which
    // fails the check.
    const int status = p ? pclose(p) : -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    return output;
}

// The dump's first line is the sheet name; each further line is row, tab, column, tab, value.
Sheet Dump(const std::string& file) {
    Sheet sheet;
    std::istringstream lines(RunScript("dump " + Quote(file)));
    std::getline(lines, sheet.name);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string row, column, value;
        std::getline(fields, row, '\t');
        std::getline(fields, column, '\t');
        // The value takes the rest of the line, so a tab inside it is kept.
        std::getline(fields, value);
        sheet.cells[{std::stoi(row), std::stoi(column)}] = value;
    }
    return sheet;
}

DeviceDescription Device(const char* type, const char* model, const char* ip, int32_t port, const char* mac,
                         const char* sn, const char* version, const char* mask, const char* gateway) {
    DeviceDescription d;
    // Zeroing first leaves every field not set below empty and terminated.
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.szDeviceType, type);
    std::strcpy(d.szModel, model);
    std::strcpy(d.szIP, ip);
    d.nPort = port;
    std::strcpy(d.szMac, mac);
    std::strcpy(d.szSerialNo, sn);
    std::strcpy(d.szVersion, version);
    std::strcpy(d.szSubnetMask, mask);
    std::strcpy(d.szGateway, gateway);
    return d;
}

class DeviceList : public ::testing::Test {
protected:
    void SetUp() override {
        // The script creates the workbooks the tests open (empty, four and offset) in the
        // temporary folder.
        RunScript("make " + Quote(m_dir.path()));
        // Language 0 from the temporary folder, where no language file is written.
        m_language.emplace(m_dir.path(), 0);
    }
    std::string Book(const char* name) const { return m_dir.path() + "/" + name; }
    TempDir m_dir;
    std::optional<ScopedLanguage> m_language;
};

TEST_F(DeviceList, HeaderRowsAndReadBack) {
    const DeviceDescription a = Device("IPC", "Cam-2", "192.168.1.10", 37777, "00:11:22:33:44:55", "SN-001",
                                       "2.800.0000000.1.R", "255.255.255.0", "192.168.1.1");
    // Curly quotes add non-ASCII text, and the long colon-separated address is longer than what
    // reading keeps.
    const DeviceDescription b = Device("NVR", "Rec-8 “quoted”", "fe80:0000:0000:0000:0abc", 80, "66:77", "SN-002", "",
                                       "255.255.0.0", "10.0.0.1");
    {
        // The scope ends the writer before the file is dumped.
        CSaveToExcel excel;
        ASSERT_TRUE(excel.OpenExcel(Book("empty.xlsx")));
        EXPECT_TRUE(excel.WriteDeviceHeader());
        EXPECT_TRUE(excel.AppendDeviceRow(&a));
        EXPECT_TRUE(excel.AppendDeviceRow(&b));
        ASSERT_TRUE(excel.SaveAsExcel(Book("empty.xlsx"))) << excel.GetErrorText();
    }
    const Sheet sheet = Dump(Book("empty.xlsx"));
    EXPECT_EQ(sheet.name, "Devices");
    const char* titles[] = {"Type", "Model", "IP", "Port", "MAC", "Serial No.", "Version", "Subnet Mask", "Gateway"};
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(sheet.At(1, c), titles[c - 1]);
    const char* row2[] = {"IPC", "Cam-2", "192.168.1.10", "37777", "00:11:22:33:44:55", "SN-001",
                          "2.800.0000000.1.R", "255.255.255.0", "192.168.1.1"};
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(sheet.At(2, c), row2[c - 1]) << c;
    EXPECT_EQ(sheet.At(3, 2), "Rec-8 “quoted”");
    EXPECT_EQ(sheet.At(3, 3), "fe80:0000:0000:0000:0abc");
    EXPECT_EQ(sheet.At(3, 7), "");
    // 9 titles, 9 cells in row 2 and 8 in row 3, because the empty version produces no cell.
    EXPECT_EQ(sheet.cells.size(), 9u + 9u + 8u);

    // Each column as wide as its longest text (titles included), as AutoFit leaves it.
    std::map<int, double> widths;
    std::istringstream lines(RunScript("widths " + Quote(Book("empty.xlsx"))));
    // Each line is a column number, a tab, then the width.
    for (std::string line; std::getline(lines, line);) widths[std::stoi(line)] = std::stod(line.substr(line.find('\t') + 1));
    for (int c = 1; c <= 9; ++c) {
        size_t longest = 0;
        // Length is counted in UTF-16 units through QString, so each curly quote counts as one
        // character rather than three UTF-8 bytes.
        for (int r = 1; r <= 3; ++r) longest = std::max(longest, static_cast<size_t>(QString::fromStdString(sheet.At(r, c)).size()));
        ASSERT_TRUE(widths.count(c)) << c;
        EXPECT_GE(widths[c], static_cast<double>(longest)) << c;
        // Width must be at least the longest text and less than 1.5 beyond it.
        EXPECT_LT(widths[c], longest + 1.5) << c;
    }

    CSaveToExcel excel;
    ASSERT_TRUE(excel.OpenExcel(Book("empty.xlsx")));
    std::vector<DEVICE_LISTTEMPLATE> devices;
    excel.ReadDeviceSheet(devices);
    ASSERT_EQ(devices.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const DeviceDescription& got = devices[i].device;
        const DeviceDescription& want = i == 0 ? a : b;
        EXPECT_STREQ(got.szDeviceType, want.szDeviceType);
        EXPECT_STREQ(got.szModel, want.szModel);
        EXPECT_EQ(got.nPort, want.nPort);
        EXPECT_STREQ(got.szMac, want.szMac);
        EXPECT_STREQ(got.szSerialNo, want.szSerialNo);
        EXPECT_STREQ(got.szVersion, want.szVersion);
        EXPECT_STREQ(got.szSubnetMask, want.szSubnetMask);
        EXPECT_STREQ(got.szGateway, want.szGateway);
        // Bytes outside the device fields must be read back as zero.
        for (char byte : devices[i].reserved) EXPECT_EQ(byte, 0);
    }
    EXPECT_STREQ(devices[0].device.szIP, "192.168.1.10");
    EXPECT_STREQ(devices[1].device.szIP, "fe80:0000:0000:");  // addresses keep 15 bytes
}

TEST_F(DeviceList, AppendGoesUnderTheUsedRange) {
    const DeviceDescription d = Device("IPC", "M", "10.0.0.9", 1, "", "", "", "", "");
    // four.xlsx holds three data rows under its header, so the new row is 5; the used range of
    // offset.xlsx ends one row lower, so its new row is 6.
    for (const auto& [file, expectRow] : {std::pair{"four.xlsx", 5}, std::pair{"offset.xlsx", 6}}) {
        SCOPED_TRACE(file);
        {
            CSaveToExcel excel;
            ASSERT_TRUE(excel.OpenExcel(Book(file)));
            std::vector<DEVICE_LISTTEMPLATE> devices;
            excel.ReadDeviceSheet(devices);  // makes the active sheet the current one
            EXPECT_EQ(devices.size(), 3u);
            EXPECT_TRUE(excel.AppendDeviceRow(&d));
            ASSERT_TRUE(excel.SaveAsExcel(Book(file))) << excel.GetErrorText();
        }
        const Sheet sheet = Dump(Book(file));
        EXPECT_EQ(sheet.At(expectRow, 3), "10.0.0.9");
        EXPECT_EQ(sheet.At(expectRow - 1, 1), "row" + std::to_string(expectRow - 1));  // nothing written over
    }
}

TEST_F(DeviceList, NothingWithoutAWorkbook) {
    CSaveToExcel excel;
    // With no workbook opened there is no sheet: writing the header fails, appending still reports
    // true, and reading yields nothing.
    EXPECT_FALSE(excel.WriteDeviceHeader());
    const DeviceDescription d{};
    EXPECT_TRUE(excel.AppendDeviceRow(&d));
    std::vector<DEVICE_LISTTEMPLATE> devices;
    excel.ReadDeviceSheet(devices);
    EXPECT_TRUE(devices.empty());
}

}  // namespace
