/*
 * Rewrites a worksheet part for saving by streaming the original text through an XML reader and
 * copying it through unchanged, except where edits, fitted column widths, dropped shared-formula
 * groups or a new dimension reference need new markup. m_copied marks how far the original has
 * been passed on: Flush copies up to a point, and Replace copies up to a point, writes new text
 * and skips the span it replaces. Next drives the walk a piece at a time and tracks whether the
 * cell table is still ahead, open or written. ProcessRow rebuilds only rows that may change and
 * calls ProcessCell for each cell, while NewRows and NewCells insert the edited rows and cells the
 * part lacks, in order. ReplaceCols and InsertColsAt write one column-width list before the cell
 * table.
 */
#include "SheetWriter.h"

#include "ColumnWidth.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace excel {

namespace {

using xml::XmlReader;

// Size of a piece: Next returns once its output has grown by this much, and untouched original
// text is flushed in spans of about this size.
constexpr size_t kPiece = 1 << 20;

// Keeps the namespace prefix with its colon, so "x:row" gives "x:" and "row" gives an empty
// string; new elements reuse it to match their neighbours.
std::string PrefixOf(std::string_view name) {
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

// "x:row" gives "row"; names are compared by this local part, so any prefix matches.
std::string_view LocalOf(std::string_view name) {
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Escapes only what element content needs; a carriage return goes out as a character reference
// because XML readers turn a literal one into a line feed.
void Escape(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
}

// Text must not be empty, since its front and back are read. Leading or trailing spaces, tabs or
// newlines add xml:space="preserve" so that readers keep them.
void InlineText(std::string& out, const std::string& prefix, std::string_view text) {
    out += "<" + prefix + "is><" + prefix + "t";
    if (text.front() == ' ' || text.back() == ' ' || text.find_first_of("\t\n") != std::string_view::npos)
        out += " xml:space=\"preserve\"";
    out += ">";
    Escape(out, text);
    out += "</" + prefix + "t></" + prefix + "is>";
}

// A start tag from the reader's current one: `r` set (added first when missing), the named
// attributes left out, and extra attributes added at the end.
std::string StartTag(const XmlReader& reader, const std::string* r, std::initializer_list<std::string_view> drop,
                     const std::string& extra, bool selfClosing) {
    std::string tag = "<";
    tag += reader.Name();
    const bool hasR = reader.Attr("r") != nullptr;
    // A missing reference goes right after the name; a present one keeps its place and its quotes
    // but takes the new value.
    if (r && !hasR) tag += " r=\"" + *r + "\"";
    for (const auto& a : reader.Attributes()) {
        const std::string_view local = a.name;
        if (std::find(drop.begin(), drop.end(), local) != drop.end()) continue;
        tag += ' ';
        tag += a.name;
        tag += '=';
        // Values are copied raw with their own quote character, so existing escapes stay as they
        // were.
        tag += a.quote;
        if (r && local == "r") tag += *r;
        else tag += a.raw;
        tag += a.quote;
    }
    tag += extra;
    tag += selfClosing ? "/>" : ">";
    return tag;
}

}  // namespace

// m_seenRows is indexed by row number, so rows above the sheet's last read row fall outside it and
// are left as they were.
SheetWriter::SheetWriter(SheetImpl& sheet, std::string original, std::string dimension)
    : m_sheet(sheet),
      m_doc(std::move(original)),
      m_dimension(std::move(dimension)),
      m_reader(m_doc),
      m_edits(sheet.Edits()),
      m_seenRows(static_cast<size_t>(sheet.LastRow()) + 1) {}

// Passes the original on from m_copied up to upTo; a position already passed adds nothing.
void SheetWriter::Flush(std::string& out, size_t upTo) {
    if (upTo <= m_copied) return;
    out.append(m_doc, m_copied, upTo - m_copied);
    m_copied = upTo;
}

// Copies the original up to begin, writes text in place of [begin, end) and moves m_copied past
// end; begin equal to end makes this an insertion. The max keeps m_copied from going back when the
// span lies behind it.
void SheetWriter::Replace(std::string& out, size_t begin, size_t end, const std::string& text) {
    Flush(out, begin);
    out += text;
    m_copied = std::max(m_copied, end);
}

// Keeps the reader's reason; callers hand the false straight up.
bool SheetWriter::Fail() {
    m_error = "the part cannot be written again: " + m_reader.Error();
    return false;
}

// Reads up to the end token at the start token's depth without touching m_copied, so the element
// is later copied through by Flush or appended from its span by the caller.
bool SheetWriter::SkipElement() {
    const size_t depth = m_reader.Depth();
    for (;;) {
        const auto token = m_reader.Next();
        if (token == XmlReader::Token::Error || token == XmlReader::Token::Done) return Fail();
        if (token == XmlReader::Token::End && m_reader.Depth() == depth) return true;
    }
}

// A cell the part lacks: empty text gives an empty cell with just its reference, any other text an
// inline string.
void SheetWriter::CellElement(std::string& out, const std::string& prefix, const Edit& e) const {
    const std::string_view text = m_sheet.EditText(e);
    out += "<" + prefix + "c r=\"" + CellName(e.row, e.column) + "\"";
    if (text.empty()) {
        out += "/>";
        return;
    }
    out += " t=\"inlineStr\">";
    InlineText(out, prefix, text);
    out += "</" + prefix + "c>";
}

// Consumes edits in rows below limit, one row at a time, and writes a row element only for rows
// the part lacks; rows it has are left to ProcessRow. m_nextNewRow only moves forward, so each new
// row is written once. E.g. edits in rows 2, 5 and 9 with row 5 present: NewRows(7) writes row 2
// and passes 5, then NewRows(INT_MAX) writes 9.
std::string SheetWriter::NewRows(int32_t limit) {
    std::string rows;
    while (m_nextNewRow < m_edits.size() && m_edits[m_nextNewRow].row < limit) {
        const int32_t row = m_edits[m_nextNewRow].row;
        size_t end = m_nextNewRow;
        while (end < m_edits.size() && m_edits[end].row == row) ++end;
        if (!m_sheet.HasRow(row)) {
            rows += "<" + m_prefix + "row r=\"" + std::to_string(row) + "\">";
            for (size_t i = m_nextNewRow; i < end; ++i) CellElement(rows, m_prefix, m_edits[i]);
            rows += "</" + m_prefix + "row>";
        }
        m_nextNewRow = end;
    }
    return rows;
}

// Same within a row: edits with columns below limit whose cells the part lacks are written, and
// nextNew moves past all of them.
void SheetWriter::NewCells(std::string& row, const std::string& prefix, int32_t limit, const Edit*& nextNew,
                           const Edit* editsEnd) {
    for (; nextNew != editsEnd && nextNew->column < limit; ++nextNew) {
        if (!m_sheet.HasCell(nextNew->row, nextNew->column)) CellElement(row, prefix, *nextNew);
    }
}

// Returns true when output was added, the last piece included; returns false after the end or on
// failure, when m_error says why. m_dataState is 0 before the cell table, 1 inside it, and 2 once
// it and every new row are written.
bool SheetWriter::Next(std::string& out) {
    if (m_done) return false;
    // A piece may run past limit by one rewritten row or element, since the check falls only
    // between tokens.
    const size_t limit = out.size() + kPiece;
    while (out.size() < limit) {
        const auto token = m_reader.Next();
        if (token == XmlReader::Token::Error) return Fail();
        if (token == XmlReader::Token::Done) {
            Flush(out, m_doc.size());
            m_done = true;
            return true;
        }
        const size_t depth = m_reader.Depth();
        const bool start = token == XmlReader::Token::Start;
        // Text between elements is passed on by the next Flush or Replace.
        if (token == XmlReader::Token::Text) continue;
        // Depth counts the root as 1, its children as 2, rows as 3 and cells as 4.
        if (depth == 1) {
            // The root's prefix is used for a cell table written from scratch.
            if (start) m_prefix = PrefixOf(m_reader.Name());
            else if (m_dataState == 0) {
                // No cell table at all: it goes last.
                InsertColsAt(out, m_reader.TokenBegin());
                Replace(out, m_reader.TokenBegin(), m_reader.TokenBegin(),
                        "<" + m_prefix + "sheetData>" + NewRows(INT_MAX) + "</" + m_prefix + "sheetData>");
                m_dataState = 2;
            }
        } else if (depth == 2 && m_dataState == 0 && start) {
            const std::string_view local = LocalOf(m_reader.Name());
            if (local == "dimension") {
                // An empty m_dimension leaves the element as it was; otherwise only its ref
                // changes, and an element that is not self-closing keeps its original end tag.
                if (!m_dimension.empty())
                    Replace(out, m_reader.TokenBegin(), m_reader.TokenEnd(),
                            StartTag(m_reader, nullptr, {"ref"}, " ref=\"" + m_dimension + "\"", m_reader.SelfClosing()));
            } else if (local == "cols") {
                // Without fitted widths the list stays as it was.
                if (!m_sheet.ColumnWidths().empty() && !ReplaceCols(out)) return false;
            } else if (local == "sheetData") {
                // The table's own prefix is taken for the rows and cells added inside it.
                m_prefix = PrefixOf(m_reader.Name());
                // Column widths must come before the cell table, so if no cols element came first,
                // one goes here.
                InsertColsAt(out, m_reader.TokenBegin());
                // A self-closing table is opened, filled with every new row and closed.
                if (m_reader.SelfClosing()) {
                    Replace(out, m_reader.TokenBegin(), m_reader.TokenEnd(),
                            StartTag(m_reader, nullptr, {}, "", false) + NewRows(INT_MAX) + "</" +
                                std::string(m_reader.Name()) + ">");
                    m_dataState = 2;
                } else {
                    m_dataState = 1;
                }
            } else if (local != "sheetPr" && local != "sheetViews" && local != "sheetFormatPr" && local != "cols") {
                // The elements that come before the cell table are behind: it goes here.
                InsertColsAt(out, m_reader.TokenBegin());
                Replace(out, m_reader.TokenBegin(), m_reader.TokenBegin(),
                        "<" + m_prefix + "sheetData>" + NewRows(INT_MAX) + "</" + m_prefix + "sheetData>");
                m_dataState = 2;
            }
        } else if (depth == 2 && m_dataState == 1 && !start && LocalOf(m_reader.Name()) == "sheetData") {
            // Rows past the last one in the part go before the table's end tag.
            Replace(out, m_reader.TokenBegin(), m_reader.TokenBegin(), NewRows(INT_MAX));
            m_dataState = 2;
        } else if (depth == 3 && m_dataState == 1 && start && LocalOf(m_reader.Name()) == "row") {
            if (!ProcessRow(out)) return false;
        }
        // Long stretches with nothing to replace are still passed on, so that a call stops near
        // kPiece instead of gathering the rest of the part into one piece.
        if (m_reader.TokenEnd() > m_copied + kPiece) Flush(out, m_reader.TokenEnd());
    }
    return true;
}

bool SheetWriter::ProcessRow(std::string& out) {
    const size_t rowBegin = m_reader.TokenBegin();
    // 0 means the reference could not be read.
    const int32_t number = m_numbering.Row(m_reader.Attr("r"));
    // Not read (a bad reference, or given twice): as it was.
    if (!number || static_cast<size_t>(number) >= m_seenRows.size() || m_seenRows[static_cast<size_t>(number)])
        return SkipElement();
    // A later row element with the same number is then left untouched.
    m_seenRows[static_cast<size_t>(number)] = true;
    // New rows numbered below this one go right before it.
    const std::string before = NewRows(number);
    if (!before.empty()) Replace(out, rowBegin, rowBegin, before);

    // The edits of this row, found by row alone in the sorted list.
    auto [lo, hi] = std::equal_range(m_edits.begin(), m_edits.end(), Edit{number, 0, 0, 0},
                                     [](const Edit& a, const Edit& b) { return a.row < b.row; });
    const bool edited = lo != hi;
    // With dropped formula groups every row must be read, as any cell may hold one of their
    // formulas.
    if (!edited && m_sheet.DroppedFormulaGroups().empty()) return SkipElement();

    const Edit* editsBegin = m_edits.data() + (lo - m_edits.begin());
    const Edit* editsEnd = m_edits.data() + (hi - m_edits.begin());
    const Edit* nextNew = editsBegin;
    const std::string prefix = PrefixOf(m_reader.Name());
    const std::string rowName(m_reader.Name());
    const std::string r = std::to_string(number);
    // The span hint may no longer cover the row's cells; it is optional.
    std::string row = StartTag(m_reader, &r, {"spans"}, "", false);
    // The row is replaced only if some cell changed; a row read only for dropped formulas that
    // holds none is copied as it was.
    bool changed = edited;
    std::vector<int32_t> seen;
    // A self-closing row has no cells, so it only gains new cells; this call steps the reader past
    // it.
    if (m_reader.SelfClosing()) {
        m_reader.Next();
    } else {
        for (;;) {
            const auto token = m_reader.Next();
            if (token == XmlReader::Token::Error || token == XmlReader::Token::Done) return Fail();
            const size_t depth = m_reader.Depth();
            if (token == XmlReader::Token::End && depth == 3) break;
            if (token == XmlReader::Token::Text) {
                // Whitespace between cells is kept in the rebuilt row.
                row.append(m_doc, m_reader.TokenBegin(), m_reader.TokenEnd() - m_reader.TokenBegin());
                continue;
            }
            if (token != XmlReader::Token::Start) continue;
            if (LocalOf(m_reader.Name()) == "c") {
                if (!ProcessCell(row, prefix, number, editsBegin, editsEnd, nextNew, seen, changed)) return false;
                continue;
            }
            // Anything after the cells (extensions): new cells go before it.
            NewCells(row, prefix, INT_MAX, nextNew, editsEnd);
            const size_t begin = m_reader.TokenBegin();
            if (!SkipElement()) return false;
            row.append(m_doc, begin, m_reader.TokenEnd() - begin);
        }
    }
    // Edits still left are for columns after every cell in the part.
    NewCells(row, prefix, INT_MAX, nextNew, editsEnd);
    row += "</" + rowName + ">";
    // Replaces the span from the row's start tag to its end tag; any rows inserted before it are
    // already written.
    if (changed) Replace(out, rowBegin, m_reader.TokenEnd(), row);
    return true;
}

bool SheetWriter::ProcessCell(std::string& row, const std::string& prefix, int32_t number, const Edit* edits,
                              const Edit* editsEnd, const Edit*& nextNew, std::vector<int32_t>& seen, bool& changed) {
    // begin is the cell's start tag, so an unchanged cell is appended from its original span.
    const size_t begin = m_reader.TokenBegin();
    const int32_t column = m_numbering.Cell(m_reader.Attr("r"));
    // Columns usually rise, so one above the last seen skips the search; 0 means the reference
    // could not be read.
    const bool first = column && (seen.empty() || column > seen.back() ||
                                  std::find(seen.begin(), seen.end(), column) == seen.end());
    if (!first) {
        // Not read (a bad reference, or given twice): as it was.
        if (!SkipElement()) return false;
        row.append(m_doc, begin, m_reader.TokenEnd() - begin);
        return true;
    }
    seen.push_back(column);
    // New cells with lower columns go before this one; if the next edit is for this cell, it is
    // passed over here.
    NewCells(row, prefix, column, nextNew, editsEnd);
    if (nextNew != editsEnd && nextNew->column == column) ++nextNew;
    // Searched over the whole row, so an edit is found even when the part's cells are out of
    // column order.
    const Edit* edit = std::find_if(edits, editsEnd, [&](const Edit& e) { return e.column == column; });
    if (edit == editsEnd) edit = nullptr;
    const bool hasR = m_reader.Attr("r") != nullptr;
    const auto& dropped = m_sheet.DroppedFormulaGroups();
    // An unedited cell that has its reference, with no formula groups to drop, is copied as it
    // was.
    if (!edit && hasR && dropped.empty()) {
        if (!SkipElement()) return false;
        row.append(m_doc, begin, m_reader.TokenEnd() - begin);
        return true;
    }
    // Every cell of a rewritten row gets its reference: a cell inserted before one without it
    // would otherwise move it.
    const std::string r = CellName(number, column);
    const std::string name(m_reader.Name());
    const std::string_view text = edit ? m_sheet.EditText(*edit) : std::string_view();
    // An edited cell loses its type and its cm and vm attributes but keeps the others, such as its
    // style; empty text leaves it with no type, so it is empty.
    const std::string tag = edit ? StartTag(m_reader, &r, {"t", "cm", "vm"}, text.empty() ? "" : " t=\"inlineStr\"", false)
                                 : StartTag(m_reader, &r, {}, "", false);
    // A cell without a reference is rewritten just to add one.
    bool cellChanged = edit || !hasR;
    std::string inner;
    // The new value comes before whatever children are kept.
    if (!text.empty()) InlineText(inner, PrefixOf(name), text);
    if (m_reader.SelfClosing()) {
        m_reader.Next();
    } else {
        for (;;) {
            const auto token = m_reader.Next();
            if (token == XmlReader::Token::Error || token == XmlReader::Token::Done) return Fail();
            if (token == XmlReader::Token::End && m_reader.Depth() == 4) break;
            if (token == XmlReader::Token::Text) {
                inner.append(m_doc, m_reader.TokenBegin(), m_reader.TokenEnd() - m_reader.TokenBegin());
                continue;
            }
            if (token != XmlReader::Token::Start) continue;
            const std::string_view local = LocalOf(m_reader.Name());
            // An edit removes the old formula, value and inline string.
            bool drop = edit && (local == "f" || local == "v" || local == "is");
            // Otherwise a shared formula of a dropped group goes, e.g. an f with t="shared" and
            // si="3" when "3" is in the set, while the cell's value stays.
            if (!drop && local == "f" && !dropped.empty()) {
                const std::string_view* t = m_reader.Attr("t");
                const std::string_view* si = m_reader.Attr("si");
                drop = t && *t == "shared" && si && dropped.count(std::string(*si));
            }
            const size_t childBegin = m_reader.TokenBegin();
            if (!SkipElement()) return false;
            if (drop) cellChanged = true;
            else inner.append(m_doc, childBegin, m_reader.TokenEnd() - childBegin);
        }
    }
    // Nothing differs from the part, so the original bytes are used.
    if (!cellChanged) {
        row.append(m_doc, begin, m_reader.TokenEnd() - begin);
        return true;
    }
    changed = true;
    if (inner.empty()) {
        // With nothing inside, the tag's final '>' becomes '/>'.
        row.append(tag, 0, tag.size() - 1);
        row += "/>";
    } else {
        row += tag;
        row += inner;
        row += "</" + name + ">";
    }
    return true;
}

// Builds a new cols element from the part's ranges and the fitted widths. E.g. a range 2 to 6 with
// s="3" and a width for column 4 gives 2-3 and 5-6 with all their attributes, and 4 with the new
// width, s="3", bestFit and customWidth; a fitted column in no range gets a range of its own.
std::string SheetWriter::Cols(const std::vector<Col>& existing) const {
    const auto& widths = m_sheet.ColumnWidths();
    std::vector<Col> cols;
    auto fitted = [&](int32_t column, const std::string& attributes) {
        cols.push_back({column, column,
                        " width=\"" + WidthText(widths.at(column)) + "\"" + attributes + " bestFit=\"1\" customWidth=\"1\"", {}});
    };
    // The part's ranges, cut around the fitted columns, which keep the rest of their range's
    // attributes (style, hidden).
    for (const Col& c : existing) {
        // from is the first column of the range not yet written.
        int32_t from = c.min;
        for (auto it = widths.lower_bound(c.min); it != widths.end() && it->first <= c.max; ++it) {
            if (from < it->first) cols.push_back({from, it->first - 1, c.attributes, {}});
            fitted(it->first, c.unsized);
            from = it->first + 1;
        }
        if (from <= c.max) cols.push_back({from, c.max, c.attributes, {}});
    }
    for (const auto& [column, width] : widths) {
        const bool inPart = std::any_of(existing.begin(), existing.end(),
                                        [column = column](const Col& c) { return c.min <= column && column <= c.max; });
        if (!inPart) fitted(column, "");
    }
    // Ranges are ordered by their first column; stable, so equal starts keep the order they were
    // built in.
    std::stable_sort(cols.begin(), cols.end(), [](const Col& a, const Col& b) { return a.min < b.min; });
    std::string text = "<" + m_prefix + "cols>";
    for (const Col& c : cols)
        text += "<" + m_prefix + "col min=\"" + std::to_string(c.min) + "\" max=\"" + std::to_string(c.max) + "\"" +
                c.attributes + "/>";
    return text + "</" + m_prefix + "cols>";
}

// Reads the part's col ranges, keeping every attribute but min and max, and separately those
// without width, customWidth and bestFit, then writes the whole element anew. A bound that
// from_chars cannot read stays 0, so its range is left out.
bool SheetWriter::ReplaceCols(std::string& out) {
    const size_t begin = m_reader.TokenBegin();
    std::vector<Col> existing;
    if (!m_reader.SelfClosing()) {
        for (;;) {
            const auto token = m_reader.Next();
            if (token == XmlReader::Token::Error || token == XmlReader::Token::Done) return Fail();
            if (token == XmlReader::Token::End && m_reader.Depth() == 2) break;
            if (token != XmlReader::Token::Start || m_reader.Depth() != 3 || LocalOf(m_reader.Name()) != "col") continue;
            Col col{0, 0, {}, {}};
            for (const auto& a : m_reader.Attributes()) {
                int32_t* bound = a.name == "min" ? &col.min : a.name == "max" ? &col.max : nullptr;
                if (bound) {
                    std::from_chars(a.raw.data(), a.raw.data() + a.raw.size(), *bound);
                    continue;
                }
                const std::string written = ' ' + std::string(a.name) + '=' + a.quote + std::string(a.raw) + a.quote;
                col.attributes += written;
                if (a.name != "width" && a.name != "customWidth" && a.name != "bestFit") col.unsized += written;
            }
            // A range the spreadsheet would not read is left out rather than guessed at.
            if (col.min >= 1 && col.min <= col.max && col.max <= kMaxColumn) existing.push_back(std::move(col));
        }
    } else {
        // A self-closing list has no ranges; this steps past it so that TokenEnd covers it.
        m_reader.Next();
    }
    Replace(out, begin, m_reader.TokenEnd(), Cols(existing));
    // Keeps InsertColsAt from writing a second list.
    m_colsWritten = true;
    return true;
}

// Inserts a list built from the widths alone, once, when widths exist and no cols element has been
// written by this point.
void SheetWriter::InsertColsAt(std::string& out, size_t at) {
    if (m_colsWritten || m_sheet.ColumnWidths().empty()) return;
    Replace(out, at, at, Cols({}));
    m_colsWritten = true;
}

}  // namespace excel
