// Large sheets through the workbook layer: time and peak memory of open + read of every cell,
// and of writing a result cell into every data row + save, next to openpyxl's read-only mode
// on the same file in the same run.
//
// Each measurement runs in a fresh process (this program started again with --run), so that
// its peak resident size (getrusage) is its own and not what making the files cost.
#include <excel.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ProcessFigures.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// On Linux, ru_maxrss is the process's peak resident size in kilobytes; callers divide it by 1024
// for MiB.
long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Turns a 1-based column number into letters in base 26 with no zero digit: 26 gives Z, and 27
// gives AA, since (27 - 1) % 26 = 0 yields A and (27 - 1) / 26 = 1 yields another A. Zero or a
// negative number gives an empty string.
std::string ColumnName(int column) {
    std::string name;
    for (; column > 0; column = (column - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
    return name;
}

// Fixed parts of a minimal .xlsx package: content types, the root link to the workbook, one sheet
// named Devices, and the workbook's links to its sheet and shared strings. Only the sheet and
// shared-strings parts change per file.
const char* kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
    R"(</Types>)";
const char* kRootRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
const char* kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Devices" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char* kWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(</Relationships>)";
const char* kSheetHead =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
const char* kSheetTail = "</sheetData></worksheet>";

// Writes the six parts into a new zip, truncating any existing file. With freep 0,
// zip_source_buffer refers to the strings' memory, and libzip reads sources when zip_close writes
// the archive, so the local parts array must outlive zip_close, which it does. Failing to create
// or write the archive exits with status 1.
void WriteWorkbook(const std::string& path, const std::string& sheet, const std::string& shared) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        std::exit(1);
    }
    const std::pair<const char*, std::string> parts[] = {
        {"[Content_Types].xml", kContentTypes}, {"_rels/.rels", kRootRels},
        {"xl/workbook.xml", kWorkbook},         {"xl/_rels/workbook.xml.rels", kWorkbookRels},
        {"xl/sharedStrings.xml", shared},       {"xl/worksheets/sheet1.xml", sheet},
    };
    for (const auto& [name, data] : parts) {
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        zip_file_add(z, name, s, ZIP_FL_OVERWRITE);
    }
    if (zip_close(z) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// count and uniqueCount are both the item count, because each string here is listed once and
// referenced by exactly one cell.
std::string SharedStrings(const std::vector<std::string>& items) {
    std::string out = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count=")" +
                      std::to_string(items.size()) + R"(" uniqueCount=")" + std::to_string(items.size()) + R"(">)";
    for (const auto& s : items) out += "<si><t>" + s + "</t></si>";
    return out + "</sst>";
}

// 1,048,576 rows of one text cell each, as the spreadsheet writes them: shared strings and
// references on every row and cell (the optional span hints left out to stay under the cap).
// Row 1 is the title.
void MakeOneCellRows(const std::string& path) {
    // 1,048,576 = 2^20 rows, the spreadsheet format's row limit. Row n refers to shared string n -
    // 1.
    constexpr int kRows = 1048576;
    std::vector<std::string> shared;
    shared.reserve(kRows);
    shared.emplace_back("Device IP");
    std::string sheet = kSheetHead;
    for (int row = 1; row <= kRows; ++row) {
        // Row 1 uses the title pushed above. Later rows get a dotted address built from the row's
        // bits: row 65,793 = 0x10101 becomes 10.1.1.1.
        if (row > 1)
            shared.push_back("10." + std::to_string(row >> 16) + "." + std::to_string((row >> 8) & 255) + "." +
                             std::to_string(row & 255));
        const std::string r = std::to_string(row);
        sheet += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>" + std::to_string(row - 1) +
                 "</v></c></row>";
    }
    sheet += kSheetTail;
    std::printf("  made %s: sheet part %.1f MiB\n", path.c_str(), sheet.size() / 1048576.0);
    WriteWorkbook(path, sheet, SharedStrings(shared));
}

// A sheet part just under the layer's 64 MiB cap: 16 short cells a row without references,
// about 4.2 million cells. Row 1 holds the titles (shared strings).
void MakeLargePart(const std::string& path) {
    constexpr int kColumns = 16;
    // 63 << 20 = 66,060,288 bytes, just under the 64 MiB cap.
    constexpr size_t kTarget = 63u << 20;
    std::vector<std::string> shared;
    std::string sheet = kSheetHead;
    sheet += "<row r=\"1\">";
    for (int c = 1; c <= kColumns; ++c) {
        shared.push_back("Title " + std::to_string(c));
        sheet += "<c r=\"" + ColumnName(c) + "1\" t=\"s\"><v>" + std::to_string(c - 1) + "</v></c>";
    }
    sheet += "</row>";
    size_t cells = kColumns;
    // Each data row adds 5 + 16 * 14 + 6 = 235 bytes, which is less than the 300-byte margin, so
    // the finished part with its 24-byte tail stays below kTarget. Data rows carry no r
    // attributes, so rows and cells are numbered by position.
    for (int row = 2; sheet.size() + 300 < kTarget; ++row) {
        sheet += "<row>";
        for (int c = 0; c < kColumns; ++c) {
            sheet += "<c><v>";
            // Single digits cycling with row and column, so only the 16 titles need shared
            // strings.
            sheet += static_cast<char>('0' + (row + c) % 10);
            sheet += "</v></c>";
        }
        sheet += "</row>";
        cells += kColumns;
    }
    sheet += kSheetTail;
    std::printf("  made %s: sheet part %.1f MiB, %zu cells\n", path.c_str(), sheet.size() / 1048576.0, cells);
    WriteWorkbook(path, sheet, SharedStrings(shared));
}

// The measured process: open, read every cell of the used range, then a result in the column
// after it for every data row, and save to `out`.
int RunOne(const std::string& path, const std::string& out) {
    // The read timer spans creating the application, opening the file and reading every cell; the
    // write phase has its own timer.
    const auto start = Clock::now();
    excel::Application app;
    if (!app.GetWorkbooks().Open(path)) {
        std::printf("  open failed: %s\n", app.GetWorkbooks().LastError().c_str());
        return 1;
    }
    excel::Workbook* book = app.ActiveWorkbook();
    excel::Worksheet* sheet = book->GetWorksheet(1);
    const excel::UsedRange used = sheet->GetUsedRange();
    size_t bytes = 0, cells = 0;
    // The used range need not start at row or column 1. bytes sums the text length of every value
    // and is printed with the cell count.
    for (int32_t r = used.row; r < used.row + used.rows; ++r) {
        for (int32_t c = used.column; c < used.column + used.columns; ++c) {
            bytes += sheet->GetValue(r, c).ToText().size();
            ++cells;
        }
    }
    const double readTime = Seconds(start);
    // Peak resident size after reading but before any write, printed separately from the final
    // peak.
    const long readPeak = PeakKiB();
    const auto saveStart = Clock::now();
    const int32_t resultColumn = used.column + used.columns;
    // Starts one row below the first used row, treating that row as titles. For a used range of
    // A1:A1048576, this is 1,048,575 writes into column B.
    for (int32_t r = used.row + 1; r < used.row + used.rows; ++r) sheet->SetValue(r, resultColumn, "Setting Success");
    const bool saved = book->SaveAs(out);
    const double saveTime = Seconds(saveStart);
    std::printf("  ours:     open+read %.2f s (%zu cells, %zu bytes of text, peak %ld MiB), write+save %.2f s%s, "
                "total %.2f s (%.2f s CPU), peak %ld MiB\n",
                readTime, cells, bytes, readPeak / 1024, saveTime, saved ? "" : (" FAILED: " + book->LastError()).c_str(),
                readTime + saveTime, benchfigures::CpuSeconds(), PeakKiB() / 1024);
    // The parent parses this line: read seconds, save seconds, final peak in MiB. Everything
    // printed before it is echoed.
    std::printf("RESULT %.3f %.3f %ld\n", readTime, saveTime, PeakKiB() / 1024);
    return saved ? 0 : 1;
}

// Run by python3 with -c. It reads every row in read-only mode, counts cells, and prints a RESULT
// line with 0 as its save time, so the parent parses it the same way.
const char* kOpenpyxlScript = R"(
import resource, sys, time
import openpyxl
t = time.monotonic()
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
ws = wb.worksheets[0]
cells = 0
for row in ws.iter_rows(values_only=True):
    for v in row:
        cells += 1
wb.close()
took = time.monotonic() - t
usage = resource.getrusage(resource.RUSAGE_SELF)
peak = usage.ru_maxrss // 1024
print("  openpyxl: read-only read %.2f s (%.2f s CPU, %d cells), peak %d MiB" % (took, usage.ru_utime + usage.ru_stime, cells, peak))
print("RESULT %.3f 0 %d" % (took, peak))
)";

// Runs the command, echoing its output; the numbers of its RESULT line.
bool Run(const std::vector<std::string>& argv, double& first, double& second, long& peak) {
    // The child's stdout goes into the pipe. Both pipe ends are closed after dup2, leaving
    // descriptor 1 as the child's only write end. execv does not search PATH, so argv[0] must be a
    // full path. If exec fails, _exit(127) leaves without flushing the stdio buffers copied from
    // the parent.
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        close(pipeFd[0]);
        close(pipeFd[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // The parent must close its write end, or read would never see end of file after the child
    // exits.
    close(pipeFd[1]);
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFd[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Text before RESULT is echoed, and with no RESULT line the whole output is. The result is
    // true only if all three numbers parse and the child exited with status 0.
    const size_t at = output.find("RESULT ");
    std::fputs(output.substr(0, at).c_str(), stdout);
    return at != std::string::npos && std::sscanf(output.c_str() + at, "RESULT %lf %lf %ld", &first, &second, &peak) == 3 &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The mode the parent starts for each of its own measurements: --run, the input path, the
    // output path.
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0) return RunOne(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0) {
        // Only the files, for a profiler to run --run on.
        MakeOneCellRows(std::string(argv[2]) + "/rows.xlsx");
        MakeLargePart(std::string(argv[2]) + "/large.xlsx");
        return 0;
    }
    // mkdtemp replaces the XXXXXX in place, which works on the string's buffer because data() is
    // writable since C++17.
    std::string dir = (std::filesystem::temp_directory_path() / "wbbench.XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    const std::string files[] = {dir + "/rows.xlsx", dir + "/large.xlsx"};
    const char* titles[] = {"1,048,576 one-cell rows", "a 63 MiB sheet part"};
    std::printf("workbook bench (goal: read and save each <= 256 MiB peak and <= 3 s, >= 0.5x openpyxl)\n");
    // Made in a child so that this process stays small for the ones it starts.
    if (const pid_t pid = fork(); pid == 0) {
        MakeOneCellRows(files[0]);
        MakeLargePart(files[1]);
        // _exit does not flush stdio, so the "made" lines are flushed first to reach the terminal.
        std::fflush(stdout);
        _exit(0);
    } else {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    }
    // This program's own path, so it can start itself again with --run.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    bool ok = true;
    for (size_t i = 0; i < 2; ++i) {
        std::printf("%s (file %.1f MiB):\n", titles[i], std::filesystem::file_size(files[i]) / 1048576.0);
        double pyRead = 0, pyNone = 0, read = 0, save = 0;
        long pyPeak = 0, peak = 0;
        // openpyxl runs first, then this layer, each in its own process so that each peak belongs
        // to that run alone.
        const bool py = Run({"/usr/bin/python3", "-c", kOpenpyxlScript, files[i]}, pyRead, pyNone, pyPeak);
        const bool ours = Run({self, "--run", files[i], files[i] + ".saved.xlsx"}, read, save, peak);
        if (!py || !ours) {
            std::printf("  FAILED\n");
            ok = false;
            continue;
        }
        // The goals are a peak of at most 256 MiB, read plus save within 3 s, and openpyxl's read
        // time at least half of ours. For example, openpyxl at 2.4 s against 1.5 + 0.9 s gives
        // 1.0x.
        const bool met = peak <= 256 && read + save <= 3.0 && pyRead / (read + save) >= 0.5;
        std::printf("  read+save vs openpyxl read: %.2fx openpyxl's speed; goals %s\n", pyRead / (read + save),
                    met ? "met" : "NOT met");
    }
    // Removes the temporary directory with every file in it, including the saved copies, whether
    // or not the goals were met.
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
