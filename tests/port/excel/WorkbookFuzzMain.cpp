// libFuzzer entry (scripts/fuzz): the input is a workbook package. It is opened as the tool opens
// one, every part it reads is read (sheets, used ranges, cell values, shared strings), a cell is
// written and the workbook saved beside it. The bounded version in CI is CorruptInputTest.
#include <excel.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One temporary folder per fuzzing process, removed at its exit.
const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/workbook-fuzz.XXXXXX";
        const char* made = mkdtemp(name);
        if (!made) std::abort();
        std::atexit([] { rmdir(Folder().c_str()); });
        return std::string(made);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = Folder() + "/in.xlsx";
    const std::string output = Folder() + "/out.xlsx";
    if (FILE* file = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        std::abort();
    }
    {
        excel::Application app;
        if (app.GetWorkbooks().Open(input)) {
            excel::Workbook* book = app.ActiveWorkbook();
            for (int32_t i = 1; i <= std::min(book->WorksheetCount(), 8); ++i) {
                excel::Worksheet* sheet = book->GetWorksheet(i);
                const excel::UsedRange used = sheet->GetUsedRange();
                for (int32_t r = used.row; r < used.row + std::min(used.rows, 40); ++r)
                    for (int32_t c = used.column; c < used.column + std::min(used.columns, 20); ++c)
                        sheet->GetValue(r, c).ToText();
                sheet->SetValue(used.row + 1, 7, "Setting Success");
            }
            book->SaveAs(output);
        }
    }
    unlink(input.c_str());
    unlink(output.c_str());
    return 0;
}
