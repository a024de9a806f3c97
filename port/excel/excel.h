// The workbook automation the batch tool drives, served directly on .xlsx files.
//
// The object model follows the spreadsheet automation the tool was written against: an
// application with its collection of workbooks, a workbook with worksheets by position, a
// worksheet's used range and its cells, whose values read as text, number or boolean and are
// set from text. Nothing here needs an office program: the package is read with libzip and
// its parts with tinyxml2.
//
// What a save guarantees:
//  - every part of the package that was not changed is copied byte for byte (compressed data
//    included), and the entry order stays;
//  - the file is written to a temporary file in the same folder and renamed over the target,
//    keeping the target's mode;
//  - a file that another program holds (no write bit, folder not writable, an office lock
//    file beside it) is not saved over;
//  - a file that failed to open is never replaced by a new workbook (`Workbooks::Add`) of the
//    same collection, whatever name the path is given by.
// Nothing is read silently as empty: a part that cannot be read (missing, malformed, nested
// too deep, over the size cap) makes the open fail when the whole workbook depends on it (the
// workbook part, its relationships, the shared strings), and otherwise makes its sheet
// unreadable, with the reason in `Worksheet::Error`.
// Sheets are read by streaming into compact cells; a save rewrites only the rows it changed.
// External links are never followed and macros never run; `.xls` files are refused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace excel {

// One cell's value as the automation hands it out.
class Value {
public:
    enum class Type { Empty, Text, Number, Boolean, Error };

    Value() = default;
    static Value Text(std::string text);
    static Value Number(double number);
    static Value Boolean(bool flag);
    static Value Error(std::string code);

    Type GetType() const { return m_type; }
    bool IsEmpty() const { return m_type == Type::Empty; }

    // The value as text: numbers in their shortest form ("123456", "1.5"), booleans "true" or
    // "false", an error cell and an empty cell "".
    std::string ToText() const;
    // The value as a 32-bit integer: a number rounded to the nearest (halves away from 0), a text holding only a
    // decimal integer, a boolean 1 or 0; 0 for everything else and for numbers out of range.
    int32_t ToInt() const;
    // True for a non-zero number, for true, and for a text other than "", "0" and "false".
    bool ToBool() const;

private:
    Type m_type = Type::Empty;
    std::string m_text;
    double m_number = 0;
    bool m_flag = false;
};

// The used range: the smallest rectangle holding every cell that has a value or a style.
// An empty sheet answers A1 alone, as the spreadsheet does.
struct UsedRange {
    int32_t row = 1;       // first row, from 1
    int32_t column = 1;    // first column, from 1
    int32_t rows = 1;      // number of rows
    int32_t columns = 1;   // number of columns
};

class WorkbookImpl;
class SheetImpl;
class Workbooks;

class Worksheet {
public:
    std::string Name() const;
    // Why the sheet's part cannot be read, naming the sheet and the part; empty when it can.
    // An unreadable sheet has no cells, A1 as its used range, and takes no values.
    const std::string& Error();
    void SetName(const std::string& name);
    UsedRange GetUsedRange();
    // Cells(row, column), both from 1; outside the sheet's limits gives an empty value.
    Value GetValue(int32_t row, int32_t column);
    // Sets Value from a text. A leading apostrophe only marks the text as text and is not
    // stored. A formula in the cell is dropped. False outside the sheet's limits or when the
    // sheet's part could not be read.
    bool SetValue(int32_t row, int32_t column, const std::string& text);
    // AutoFit of Columns(first:last), both from 1: each column that holds text becomes as wide
    // as its longest text needs, counting the values as they are now (edits included); empty
    // columns keep their width. False outside the sheet's limits or when the part cannot be read.
    bool AutoFitColumns(int32_t first, int32_t last);
    // The width a column was given since the workbook was read; 0 when none.
    double ColumnWidth(int32_t column);

    explicit Worksheet(SheetImpl* impl) : m_impl(impl) {}

private:
    SheetImpl* m_impl;
};

class Workbook {
public:
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Number of worksheets, hidden ones included.
    int32_t WorksheetCount() const;
    // Worksheets(position), from 1; null when there is no such sheet. Owned by the workbook.
    Worksheet* GetWorksheet(int32_t position);
    // The sheet shown when the workbook opens; null when there is none.
    Worksheet* ActiveSheet();
    // Appends an empty worksheet named `name`.
    Worksheet* AddWorksheet(const std::string& name);

    // Writes the workbook to `path`. False, with the reason in `LastError`, when the file is
    // held by another program, the folder cannot take it, or the write fails.
    bool SaveAs(const std::string& path);
    // The file this workbook was read from; empty for a new one.
    const std::string& FullName() const;
    const std::string& LastError() const;

    Workbook(std::unique_ptr<WorkbookImpl> impl, const Workbooks* owner);

private:
    std::unique_ptr<WorkbookImpl> m_impl;
    const Workbooks* m_owner;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    std::string m_lastError;
};

class Workbooks {
public:
    // Opens the file and makes it the active workbook. When it does not open (missing, not a
    // workbook, corrupt, an `.xls` file) nothing becomes active, the result is false and
    // `LastError` says why. `updateLinks` is accepted and ignored: links are never followed.
    bool Open(const std::string& path, int32_t updateLinks = 3, bool readOnly = false);
    // A new empty workbook with one sheet "Sheet1"; it becomes the active one.
    Workbook* Add();
    Workbook* Active() const { return m_active; }
    // Closes the workbook without saving (nothing is ever saved implicitly).
    void Close(Workbook* workbook);
    const std::string& LastError() const { return m_lastError; }
    // Why the file at `path` is one that failed to open in this collection; empty when not.
    std::string FailedToOpen(const std::string& path) const;

private:
    struct FailedFile {
        std::string path;  // as absolute, normalised text
        uint64_t device = 0, inode = 0;
        bool existed = false;
        std::string reason;
    };
    std::vector<FailedFile> m_failed;
    std::vector<std::unique_ptr<Workbook>> m_open;
    Workbook* m_active = nullptr;
    std::string m_lastError;
};

class Application {
public:
    Workbooks& GetWorkbooks() { return m_workbooks; }
    Workbook* ActiveWorkbook() const { return m_workbooks.Active(); }
    // The layer never asks questions; the flag is kept for callers that set and test it.
    void SetDisplayAlerts(bool on) { m_displayAlerts = on; }
    bool DisplayAlerts() const { return m_displayAlerts; }

private:
    Workbooks m_workbooks;
    bool m_displayAlerts = true;
};

// Why a file cannot be written back: empty when it can. Checks the mode bits (not access(2),
// which answers yes to root) of the file and its folder, and the lock files that the office
// programs leave beside a workbook they hold ("~$name", ".~lock.name#").
std::string HeldByAnotherProgram(const std::string& path);

}  // namespace excel
