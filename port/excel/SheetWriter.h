// Writes a worksheet part again with a sheet's edits. Rows without edits are copied byte for
// byte; a row with edits is written anew from its own bytes, its cells kept as they were but
// for the edited ones (and formula references to a dropped shared formula). The new part comes
// in pieces, so that the package compresses it as it comes and never holds it twice.
#pragma once

#include "CellRef.h"
#include "Package.h"
#include "Sheet.h"
#include "XmlReader.h"

#include <string>
#include <vector>

namespace excel {

class SheetWriter : public PartWriter {
public:
    // `original` is the part as read; `dimension` the used range to note in it ("A1:G9").
    SheetWriter(SheetImpl& sheet, std::string original, std::string dimension);

    bool Next(std::string& out) override;
    const std::string& Error() const override { return m_error; }

private:
    using Edit = SheetImpl::Edit;

    void Flush(std::string& out, size_t upTo);
    void Replace(std::string& out, size_t begin, size_t end, const std::string& text);
    bool SkipElement();
    bool Fail();
    // The rows of edits before row `limit` that the part does not have.
    std::string NewRows(int32_t limit);
    bool ProcessRow(std::string& out);
    bool ProcessCell(std::string& row, const std::string& prefix, int32_t number, const Edit* edits, const Edit* editsEnd,
                     const Edit*& nextNew, std::vector<int32_t>& seen, bool& changed);
    void NewCells(std::string& row, const std::string& prefix, int32_t limit, const Edit*& nextNew, const Edit* editsEnd);
    void CellElement(std::string& out, const std::string& prefix, const Edit& e) const;
    // The column widths: a <cols> element from the part's own (may be none) and the sheet's
    // fitted widths; ReplaceCols reads the part's element, which the reader is at.
    struct Col {
        int32_t min, max;
        std::string attributes;  // the others, as written
        std::string unsized;     // the others but the width and its flags
    };
    std::string Cols(const std::vector<Col>& existing) const;
    bool ReplaceCols(std::string& out);
    void InsertColsAt(std::string& out, size_t at);

    SheetImpl& m_sheet;
    const std::string m_doc;
    const std::string m_dimension;
    xml::XmlReader m_reader;
    const std::vector<Edit>& m_edits;
    size_t m_nextNewRow = 0;
    size_t m_copied = 0;
    int m_dataState = 0;  // 0 before <sheetData>, 1 inside, 2 after
    std::string m_prefix;  // of the worksheet's elements, "x:" or ""
    RowNumbering m_numbering;
    std::vector<bool> m_seenRows;
    bool m_colsWritten = false;
    bool m_done = false;
    std::string m_error;
};

}  // namespace excel
