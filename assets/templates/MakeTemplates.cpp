// Writes the two workbook templates the batch page opens: six sheets, one per kind of job, each
// with a title row naming the columns that the sheet readers take and the result column.
// Usage: make_templates <output folder>
#include <excel.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One worksheet to write: its tab name and the column titles that go into row 1, left to right
// from column 1.
struct Sheet {
    const char* name;
    std::vector<std::string> titles;
};

// Gives 12 titles: start and end alternate for pairs 1 to 6, the number appended straight after
// the given text. For example, ("Section Start IP ", "Section End IP ") gives "Section Start IP
// 1", "Section End IP 1", and so on up to "Section End IP 6".
std::vector<std::string> Ranges(const char* start, const char* end) {
    std::vector<std::string> titles;
    for (int i = 1; i <= 6; ++i) {
        titles.push_back(std::string(start) + std::to_string(i));
        titles.push_back(std::string(end) + std::to_string(i));
    }
    return titles;
}

// a is taken by value, so each call appends to its own copy of the shared login columns. For
// example, the four login columns, Ranges' 12 and the tail make 17 columns on a list sheet, and 4
// + 1 + 1 = 6 on the upgrade sheet.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b, const std::string& tail) {
    a.insert(a.end(), b.begin(), b.end());
    a.push_back(tail);
    return a;
}

std::vector<Sheet> English() {
    const std::vector<std::string> login = {"Device IP", "Port", "User Name", "Password"};
    return {
        {"Upgrade", Join(login, {"Firmware File"}, "Result")},
        {"White List", Join(login, Ranges("Section Start IP ", "Section End IP "), "Result")},
        {"Black List", Join(login, Ranges("Section Start IP ", "Section End IP "), "Result")},
        {"Modify IP", Join(login, {"New IP", "New Subnet Mask", "New Gateway"}, "Result")},
        {"Modify Password", Join(login, {"New Password"}, "Result")},
        {"Encode", Join(login, {"Compression (H.264/H.265)", "Smart Encode (TRUE/FALSE)"}, "Result")},
    };
}

// Keeps the English sheet order and each sheet's column count, so the two templates' columns stand
// in the same places.
std::vector<Sheet> Chinese() {
    const std::vector<std::string> login = {"设备IP", "端口", "用户名", "密码"};
    return {
        {"升级", Join(login, {"升级文件"}, "结果")},
        {"白名单", Join(login, Ranges("起始IP", "结束IP"), "结果")},
        {"黑名单", Join(login, Ranges("起始IP", "结束IP"), "结果")},
        {"修改IP", Join(login, {"新IP", "新子网掩码", "新网关"}, "结果")},
        {"修改密码", Join(login, {"新密码"}, "结果")},
        {"编码配置", Join(login, {"编码格式(H.264/H.265)", "智能编码(TRUE/FALSE)"}, "结果")},
    };
}

// Builds one new workbook per call and reports a failed save with the library's last error. It
// returns false only then.
bool Write(const std::string& path, const std::vector<Sheet>& sheets) {
    excel::Application app;
    excel::Workbook* book = app.GetWorkbooks().Add();
    for (size_t i = 0; i < sheets.size(); ++i) {
        // A new workbook brings its first sheet; the others are added.
        excel::Worksheet* sheet = i == 0 ? book->GetWorksheet(1) : book->AddWorksheet(sheets[i].name);
        // The sheet that comes with the workbook is renamed here; the added ones are named when
        // created.
        if (i == 0) sheet->SetName(sheets[i].name);
        // Cell columns are 1-based, so title c goes to column c + 1.
        for (size_t c = 0; c < sheets[i].titles.size(); ++c)
            sheet->SetValue(1, static_cast<int32_t>(c + 1), sheets[i].titles[c]);
    }
    if (!book->SaveAs(path)) {
        std::fprintf(stderr, "make_templates: %s: %s\n", path.c_str(), book->LastError().c_str());
        return false;
    }
    return true;
}

}  // namespace

// Exits with 2 on a wrong argument count, 1 when either workbook fails to save, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = Write(folder + "/GravlimTemplet.xlsx", English());
    // Write comes before && ok so the second workbook is still written when the first failed.
    ok = Write(folder + "/批量操作模板.xlsx", Chinese()) && ok;
    return ok ? 0 : 1;
}
