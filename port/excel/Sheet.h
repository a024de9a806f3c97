// One worksheet part: its cells as read, and the edits that a result column makes.
//
// The part is read once, by streaming, into compact cell records (no tree of the part is
// kept); edits are kept beside them, and a save rewrites only the rows they touch (see
// SheetWriter). A part that cannot be read leaves the sheet unreadable with the reason in
// `Error`: it then has no cells and takes no values.
#pragma once

#include "CellRef.h"
#include "excel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace excel {

class WorkbookImpl;

class SheetImpl {
public:
    // `error` marks a sheet whose part is known to be unreadable before it is read (missing).
    SheetImpl(WorkbookImpl& book, std::string name, std::string part, std::string error = {});

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    const std::string& Part() const { return m_part; }

    // Why the part cannot be read; empty when it can. Reads the part on first use.
    const std::string& Error();
    UsedRange GetUsedRange();
    Value GetValue(int32_t row, int32_t column);
    bool SetValue(int32_t row, int32_t column, const std::string& text);

    bool AutoFitColumns(int32_t first, int32_t last);
    // Column (from 1) -> width given since the part was read.
    const std::map<int32_t, double>& ColumnWidths() const { return m_widths; }

    bool Dirty() const { return !m_edits.empty() || !m_widths.empty(); }

    // What the rewriting of the part needs to know.
    struct Edit {
        int32_t row, column;
        uint32_t offset, length;  // of the text in EditText()
    };
    const std::vector<Edit>& Edits();  // sorted by row and column, one per cell
    std::string_view EditText(const Edit& e) const { return std::string_view(m_editText).substr(e.offset, e.length); }
    const std::set<std::string>& DroppedFormulaGroups() const { return m_droppedGroups; }
    bool HasRow(int32_t row) const { return FindRow(row) != nullptr; }
    int32_t LastRow() const { return m_rows.empty() ? 0 : m_rows.back().number; }
    bool HasCell(int32_t row, int32_t column) const { return FindCell(row, column) != nullptr; }

private:
    enum Kind : uint8_t { kEmpty, kNumber, kBoolean, kShared, kText, kError };
    enum Flag : uint8_t { kStyled = 1, kFormula = 2, kSharedMaster = 4 };
    // 12 bytes a cell: the 4.2 million cells of a part at the size cap fit in 50 MiB.
    struct Cell {
        uint16_t column;
        uint8_t kind;
        uint8_t flags;
        uint32_t a, b;  // number bits, boolean, shared index, or text offset and length
        bool Counts() const { return kind != kEmpty || (flags & (kStyled | kFormula)); }
    };
    struct Row {
        int32_t number;
        uint32_t first, count;  // cells in m_cells
    };
    // Cells in blocks, so that growing never copies (nor doubles) the whole store.
    class CellStore {
    public:
        size_t Size() const { return m_size; }
        Cell& operator[](size_t i) { return m_blocks[i >> kShift][i & kMask]; }
        const Cell& operator[](size_t i) const { return m_blocks[i >> kShift][i & kMask]; }
        void PushBack(const Cell& c);
        void Resize(size_t n) { m_size = n; }  // only to shrink

    private:
        static constexpr size_t kShift = 12, kMask = (size_t{1} << kShift) - 1;
        std::vector<std::unique_ptr<Cell[]>> m_blocks;
        size_t m_size = 0;
    };

    bool Load();
    void LoadPart(std::string_view part);
    void SortRowCells(Row& row);
    void ComputeRange();
    const Row* FindRow(int32_t row) const;
    const Cell* FindCell(int32_t row, int32_t column) const;
    const Edit* FindEdit(int32_t row, int32_t column);
    Value CellValue(const Cell& c) const;
    void Include(int32_t row, int32_t column);

    WorkbookImpl& m_book;
    std::string m_name;
    std::string m_part;
    bool m_loaded = false;
    std::string m_error;

    CellStore m_cells;
    std::vector<Row> m_rows;  // sorted by number, one per number
    std::string m_text;       // inline texts and error codes of the cells
    std::map<int64_t, std::string> m_sharedMasters;  // row * 16384 + column -> formula group

    std::vector<Edit> m_edits;
    bool m_editsSorted = true;
    std::string m_editText;
    std::set<std::string> m_droppedGroups;
    std::map<int32_t, double> m_widths;

    int32_t m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;  // 0: nothing counts
    bool m_rangeStale = false;
};

}  // namespace excel
