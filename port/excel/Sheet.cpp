/*
 * Holds one worksheet. The part is read once, on first use, into compact rows and cells; later
 * SetValue calls become edits kept beside them, and values, the used range and fitted widths are
 * answered from both. All loaded cells sit in one block store; each row is a slice (first, count)
 * of it, sorted by column, and rows are sorted by number, so lookups are binary searches. Edits
 * are appended and sorted only when needed; the last edit of a cell wins and hides the loaded
 * cell. Text of text cells and of edits lives in m_text and m_editText, referenced by offset and
 * length.
 */
#include "Sheet.h"

#include "ColumnWidth.h"

#include "WorkbookImpl.h"
#include "XmlReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace excel {

namespace {

using xml::XmlReader;

// Unique for columns 1 to kMaxColumn: (2, 3) gives 2*16384 + 3 = 32771.
int64_t CellKey(int32_t row, int32_t column) { return int64_t{row} * kMaxColumn + column; }

}  // namespace

void SheetImpl::CellStore::PushBack(const Cell& c) {
    // The block number is m_size >> kShift; a new uninitialised block of kMask + 1 cells is added
    // when the next cell falls past the last block.
    if ((m_size >> kShift) >= m_blocks.size()) m_blocks.push_back(std::make_unique_for_overwrite<Cell[]>(kMask + 1));
    (*this)[m_size++] = c;
}

SheetImpl::SheetImpl(WorkbookImpl& book, std::string name, std::string part, std::string error)
    : m_book(book), m_name(std::move(name)), m_part(std::move(part)), m_error(std::move(error)) {}

void SheetImpl::SetName(const std::string& name) {
    // The local name changes only when the workbook accepts the rename.
    if (m_book.RenameSheet(m_part, name)) m_name = name;
}

const std::string& SheetImpl::Error() {
    Load();
    return m_error;
}

bool SheetImpl::Load() {
    // Loading is tried once; later calls repeat the first outcome.
    if (m_loaded) return m_error.empty();
    m_loaded = true;
    std::string text, why;
    // An error given at construction skips reading the part and is reported like a read error.
    if (m_error.empty()) {
        if (!m_book.ReadPart(m_part, text, why)) m_error = why;
        else LoadPart(text);
    }
    if (m_error.empty()) return true;
    // The partial data is dropped, so a sheet that failed reads as empty.
    m_error = "the sheet \"" + m_name + "\" cannot be read (" + m_part + "): " + m_error;
    m_cells.Resize(0);
    m_rows.clear();
    m_text.clear();
    m_sharedMasters.clear();
    return false;
}

// One pass over the part; only the first <sheetData>, and in it rows and cells, are kept.
void SheetImpl::LoadPart(std::string_view part) {
    XmlReader reader(part);
    RowNumbering numbering;
    // dataSeen keeps any later <sheetData> from being read.
    bool inData = false, dataSeen = false, rowsSorted = true, colsSorted = true;
    Row row{0, 0, 0};
    int32_t lastRow = 0, lastColumn = 0;
    // The cell being read.
    int32_t column = 0;
    std::string_view type;
    uint8_t flags = 0;
    std::string group, value, plain, runs;
    bool hasValue = false, hasInline = false, inInline = false, hasPlain = false, inRun = false, runHasText = false;
    size_t collectDepth = 0;
    std::string* collect = nullptr;

    for (;;) {
        const auto token = reader.Next();
        if (token == XmlReader::Token::Error) {
            m_error = reader.Error();
            return;
        }
        if (token == XmlReader::Token::Done) break;
        const size_t depth = reader.Depth();
        if (token == XmlReader::Token::Text) {
            if (collect && depth == collectDepth) reader.AppendText(*collect);
            continue;
        }
        const bool start = token == XmlReader::Token::Start;
        if (depth == 1) {
            if (start && !reader.Is("worksheet")) {
                m_error = "the part is not a worksheet";
                return;
            }
        } else if (depth == 2) {
            if (reader.Is("sheetData")) {
                // The comma operator sets both flags when the first data section ends.
                if (start && !dataSeen) inData = true;
                else if (!start && inData) inData = false, dataSeen = true;
            }
        } else if (!inData) {
            continue;
        } else if (depth == 3) {
            if (!reader.Is("row")) continue;
            if (start) {
                // A row starts its slice at the current end of the cell store; a bad reference
                // gives number 0, and the row's cells are then skipped.
                row = {numbering.Row(reader.Attr("r")), static_cast<uint32_t>(m_cells.Size()), 0};
                lastColumn = 0;
                colsSorted = true;
            } else if (row.number) {
                // The count is every cell pushed since the row began.
                row.count = static_cast<uint32_t>(m_cells.Size() - row.first);
                if (!colsSorted) SortRowCells(row);
                // A number not above the last one means rows out of order or repeated; they are
                // sorted once the part is read.
                if (row.number <= lastRow) rowsSorted = false;
                lastRow = std::max(lastRow, row.number);
                m_rows.push_back(row);
                row.number = 0;
            }
        } else if (!row.number) {
            continue;
        } else if (depth == 4) {
            if (!reader.Is("c")) continue;
            if (start) {
                // Column 0 (bad reference or another row's) drops the cell at its end tag.
                column = numbering.Cell(reader.Attr("r"));
                const std::string_view* t = reader.Attr("t");
                type = t ? *t : std::string_view("n");
                const std::string_view* s = reader.Attr("s");
                // Style "0" is the default, so only another style index marks the cell as styled.
                flags = (s && *s != "0") ? kStyled : 0;
                value.clear();
                plain.clear();
                runs.clear();
                // Everything about a cell is decided at its end tag, so the per-cell state is
                // reset at its start.
                hasValue = hasInline = inInline = hasPlain = inRun = false;
                collect = nullptr;
                continue;
            }
            if (!column) continue;
            // A cell without a usable value is kept as kEmpty with its flags.
            Cell c{static_cast<uint16_t>(column), kEmpty, flags, 0, 0};
            auto keepText = [&](const std::string& text, Kind kind) {
                c.kind = kind;
                c.a = static_cast<uint32_t>(m_text.size());
                c.b = static_cast<uint32_t>(text.size());
                m_text += text;
            };
            if (type == "inlineStr") {
                if (hasInline) keepText(hasPlain ? plain : runs, kText);
            } else if (hasValue) {
                if (type == "s") {
                    size_t index = 0;
                    auto [last, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
                    // The index must be wholly numeric and inside the shared table; otherwise the
                    // cell stays empty.
                    if (ec == std::errc() && last == value.data() + value.size() && index < m_book.Shared().Size()) {
                        c.kind = kShared;
                        c.a = static_cast<uint32_t>(index);
                    }
                } else if (type == "str" || type == "d") {
                    keepText(value, kText);
                } else if (type == "b") {
                    c.kind = kBoolean;
                    // Only "1" or "true" is true; any other value is false.
                    c.a = value == "1" || value == "true";
                } else if (type == "e") {
                    keepText(value, kError);
                } else {
                    double number = 0;
                    auto [last, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
                    // The double's bits are split over a and b: 1.0 (0x3FF0000000000000) gives a =
                    // 0 and b = 0x3FF00000.
                    if (ec == std::errc() && last == value.data() + value.size()) {
                        uint64_t bits;
                        std::memcpy(&bits, &number, sizeof bits);
                        c.kind = kNumber;
                        c.a = static_cast<uint32_t>(bits);
                        c.b = static_cast<uint32_t>(bits >> 32);
                    }
                }
            }
            // The master's group id is kept by cell key for SetValue to find when the master is
            // overwritten.
            if (c.flags & kSharedMaster) m_sharedMasters[CellKey(row.number, column)] = group;
            m_cells.PushBack(c);
            // A column not above the previous one makes the row be sorted at its end tag.
            if (column <= lastColumn) colsSorted = false;
            lastColumn = std::max(lastColumn, column);
            column = 0;
        } else if (!column) {
            continue;
        } else if (depth == 5) {
            if (reader.Is("f") && start) {
                flags |= kFormula;
                const std::string_view* t = reader.Attr("t");
                const std::string_view* si = reader.Attr("si");
                // Only the cell carrying t="shared", si and ref is a master; others with the same
                // si just refer to it.
                if (t && *t == "shared" && si && reader.Attr("ref")) {
                    flags |= kSharedMaster;
                    group = *si;
                }
            } else if (reader.Is("v")) {
                // Only the first <v> of a cell is collected.
                if (start && !hasValue) {
                    hasValue = true;
                    collect = &value;
                    collectDepth = 5;
                } else if (!start) {
                    collect = nullptr;
                }
            } else if (reader.Is("is")) {
                // Only the first <is> is read.
                inInline = start && !hasInline;
                if (start) hasInline = true;
            }
        } else if (!inInline) {
            continue;
        } else if (depth == 6) {
            // As in the shared strings: the first <t>, else the first <t> of each run.
            if (reader.Is("t")) {
                if (start && !hasPlain) {
                    hasPlain = true;
                    collect = &plain;
                    collectDepth = 6;
                } else if (!start) {
                    collect = nullptr;
                }
            } else if (reader.Is("r")) {
                inRun = start;
                runHasText = false;
            }
        } else if (depth == 7 && inRun && reader.Is("t") && !hasPlain) {
            if (start && !runHasText) {
                runHasText = true;
                collect = &runs;
                collectDepth = 7;
            } else if (!start) {
                collect = nullptr;
            }
        }
    }
    if (!rowsSorted) {
        // A row given twice: the first counts.
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.number < b.number; });
        // After a stable sort, unique keeps the first row of each number in document order.
        m_rows.erase(std::unique(m_rows.begin(), m_rows.end(),
                                 [](const Row& a, const Row& b) { return a.number == b.number; }),
                     m_rows.end());
    }
    ComputeRange();
}

// Runs at the row's end tag, while the row is the last slice of the store, so shrinking the store
// after removing repeated cells touches no other row.
void SheetImpl::SortRowCells(Row& row) {
    std::vector<Cell> cells;
    for (uint32_t i = 0; i < row.count; ++i) cells.push_back(m_cells[row.first + i]);
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.column < b.column; });
    // A cell given twice: the first counts.
    cells.erase(std::unique(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.column == b.column; }),
                cells.end());
    for (size_t i = 0; i < cells.size(); ++i) m_cells[row.first + i] = cells[i];
    row.count = static_cast<uint32_t>(cells.size());
    m_cells.Resize(row.first + row.count);
}

void SheetImpl::Include(int32_t row, int32_t column) {
    // m_top 0 means no cell yet, since rows start at 1.
    if (!m_top) {
        m_top = m_bottom = row;
        m_left = m_right = column;
        return;
    }
    m_top = std::min(m_top, row);
    m_bottom = std::max(m_bottom, row);
    m_left = std::min(m_left, column);
    m_right = std::max(m_right, column);
}

// The range covers loaded cells that count and are not shadowed by an edit, plus edits that have
// text or lie over a styled cell; clearing an unstyled cell can thus shrink it.
void SheetImpl::ComputeRange() {
    m_top = m_bottom = m_left = m_right = 0;
    m_rangeStale = false;
    const bool edited = !m_edits.empty();
    for (const Row& row : m_rows) {
        for (uint32_t i = 0; i < row.count; ++i) {
            const Cell& c = m_cells[row.first + i];
            if (c.Counts() && !(edited && FindEdit(row.number, c.column))) Include(row.number, c.column);
        }
    }
    for (const Edit& e : m_edits) {
        const Cell* c = FindCell(e.row, e.column);
        if (e.length || (c && (c->flags & kStyled))) Include(e.row, e.column);
    }
}

const SheetImpl::Row* SheetImpl::FindRow(int32_t row) const {
    // Relies on m_rows being sorted by number, which LoadPart ensures.
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row, [](const Row& r, int32_t n) { return r.number < n; });
    return it != m_rows.end() && it->number == row ? &*it : nullptr;
}

const SheetImpl::Cell* SheetImpl::FindCell(int32_t row, int32_t column) const {
    const Row* r = FindRow(row);
    if (!r) return nullptr;
    // Binary search over the row's slice, which is sorted by column.
    size_t lo = r->first, hi = size_t{r->first} + r->count;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (m_cells[mid].column < column) lo = mid + 1;
        else hi = mid;
    }
    return lo < size_t{r->first} + r->count && m_cells[lo].column == column ? &m_cells[lo] : nullptr;
}

const std::vector<SheetImpl::Edit>& SheetImpl::Edits() {
    if (!m_editsSorted) {
        auto before = [](const Edit& a, const Edit& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; };
        // The stable sort keeps the order of calls among equal keys, so the last of each run is
        // the latest edit.
        std::stable_sort(m_edits.begin(), m_edits.end(), before);
        // The last edit of a cell counts: keep the last of each run of equal keys.
        std::vector<Edit> kept;
        for (size_t i = 0; i < m_edits.size(); ++i)
            if (i + 1 == m_edits.size() || before(m_edits[i], m_edits[i + 1])) kept.push_back(m_edits[i]);
        m_edits.swap(kept);
        m_editsSorted = true;
    }
    return m_edits;
}

const SheetImpl::Edit* SheetImpl::FindEdit(int32_t row, int32_t column) {
    const auto& edits = Edits();
    // Edits() sorts and removes repeated keys first, so the binary search is valid.
    auto it = std::lower_bound(edits.begin(), edits.end(), std::make_pair(row, column), [](const Edit& e, auto key) {
        return e.row != key.first ? e.row < key.first : e.column < key.second;
    });
    return it != edits.end() && it->row == row && it->column == column ? &*it : nullptr;
}

Value SheetImpl::CellValue(const Cell& c) const {
    switch (c.kind) {
    case kNumber: {
        // Rejoins the two halves split when the number was read.
        const uint64_t bits = uint64_t{c.a} | (uint64_t{c.b} << 32);
        double number;
        std::memcpy(&number, &bits, sizeof number);
        return Value::Number(number);
    }
    case kBoolean:
        return Value::Boolean(c.a != 0);
    case kShared:
        // The index was checked against the table when the cell was read.
        return Value::Text(std::string(m_book.Shared().Get(c.a)));
    case kText:
        return Value::Text(m_text.substr(c.a, c.b));
    case kError:
        return Value::Error(m_text.substr(c.a, c.b));
    default:
        return {};
    }
}

UsedRange SheetImpl::GetUsedRange() {
    UsedRange range;
    if (!Load()) return range;
    if (m_rangeStale) ComputeRange();
    // No cell counted: the default range is returned.
    if (!m_top) return range;
    range.row = m_top;
    range.column = m_left;
    range.rows = m_bottom - m_top + 1;
    range.columns = m_right - m_left + 1;
    return range;
}

Value SheetImpl::GetValue(int32_t row, int32_t column) {
    if (!Load()) return {};
    if (!m_edits.empty()) {
        // An edit with empty text reads as empty even over a loaded cell.
        if (const Edit* e = FindEdit(row, column)) return e->length ? Value::Text(std::string(EditText(*e))) : Value();
    }
    const Cell* c = FindCell(row, column);
    return c ? CellValue(*c) : Value();
}

bool SheetImpl::SetValue(int32_t row, int32_t column, const std::string& input) {
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn || !Load()) return false;
    // As typed into the spreadsheet: a leading apostrophe keeps what follows as text.
    const std::string_view text =
        (!input.empty() && input[0] == '\'') ? std::string_view(input).substr(1) : std::string_view(input);
    const Cell* original = FindCell(row, column);
    // Results are written row after row: a cell after the last edit has no edit yet.
    const bool after = m_edits.empty() || m_edits.back().row < row ||
                       (m_edits.back().row == row && m_edits.back().column < column);
    // A sorted list whose last key lies before this cell cannot hold an edit of it, so the search
    // is skipped.
    const Edit* previous = after && m_editsSorted ? nullptr : FindEdit(row, column);
    const bool styled = original && (original->flags & kStyled);
    // Whether the cell was inside the used range before this edit.
    const bool counted = previous ? (previous->length || styled) : (original && original->Counts());
    // Only the first edit of a formula cell reports the dropped formula; later edits find the
    // previous edit.
    if (!previous && original && (original->flags & kFormula)) {
        m_book.NoteFormulaDropped();
        // The other cells of a shared formula only point at the master's text: without it
        // they keep their last values as plain values.
        if (original->flags & kSharedMaster) m_droppedGroups.insert(m_sharedMasters[CellKey(row, column)]);
    }
    // The replaced edit's text stays in m_editText; only the new offset is referenced.
    const Edit edit{row, column, static_cast<uint32_t>(m_editText.size()), static_cast<uint32_t>(text.size())};
    m_editText.append(text);
    if (previous) {
        // Replacing in place keeps the order, since the key is the same.
        m_edits[static_cast<size_t>(previous - m_edits.data())] = edit;
    } else {
        // FindEdit may have sorted the edits: compare with the last one as it is now.
        const Edit& last = m_edits.empty() ? edit : m_edits.back();
        // An append out of order marks the list for sorting on its next use.
        if (!m_edits.empty() && !(last.row < row || (last.row == row && last.column < column))) m_editsSorted = false;
        m_edits.push_back(edit);
    }
    // Growing the range is done at once; a cleared counted cell on an edge may shrink it, so the
    // range is recomputed on the next GetUsedRange.
    if (!text.empty() || styled) Include(row, column);
    else if (counted && (row == m_top || row == m_bottom || column == m_left || column == m_right)) m_rangeStale = true;
    return true;
}

bool SheetImpl::AutoFitColumns(int32_t first, int32_t last) {
    if (first < 1 || last > kMaxColumn || first > last || !Load()) return false;
    const UsedRange used = GetUsedRange();
    // Rows 2 to 5 give used.row 2 and rows 4, so bottom = 2 + 4 - 1 = 5; an empty sheet gives
    // bottom -1 and no rows are scanned.
    const int32_t bottom = used.row + used.rows - 1;
    for (int32_t column = first; column <= last; ++column) {
        double width = 0;
        for (int32_t row = used.row; row <= bottom; ++row) width = std::max(width, FitWidth(GetValue(row, column).ToText()));
        // A column with no text keeps any width it had before.
        if (width > 0) m_widths[column] = width;
    }
    return true;
}

}  // namespace excel
