/*
 * Converts between A1-style cell names and row and column numbers, rejecting anything outside the
 * sheet's limits, and tracks the numbering that rows and cells without a reference inherit from
 * the one before. RowNumbering is stateful and must see a row's Row call before the Cell calls of
 * that row, because Cell checks each cell reference against the current row and continues its
 * column count.
 */
#include "CellRef.h"

#include <charconv>

namespace excel {

bool ParseCellRef(std::string_view ref, int32_t& row, int32_t& column) {
    int32_t col = 0;
    size_t i = 0;
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
        // Letters count in bijective base 26 with no zero digit: "AB" gives 1*26 + 2 = 28, and "Z"
        // gives 26.
        col = col * 26 + (ref[i] - 'A' + 1);
        // The limit is checked after every letter, so a long run of letters is refused before the
        // value can overflow.
        if (col > kMaxColumn) return false;
    }
    // A reference must start with at least one letter; a bare "12" is refused.
    if (i == 0) return false;
    int32_t r = 0;
    const char* end = ref.data() + ref.size();
    auto [last, ec] = std::from_chars(ref.data() + i, end, r);
    if (ec != std::errc() || last != end || r < 1 || r > kMaxRow) return false;
    row = r;
    column = col;
    return true;
}

std::string CellName(int32_t row, int32_t column) {
    std::string name;
    // Each step takes the last letter and moves up one place. For column 28: (27 % 26) = 1 gives
    // 'B', then (27 / 26) = 1 gives 'A', so (12, 28) becomes "AB12".
    for (; column > 0; column = (column - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
    return name + std::to_string(row);
}

int32_t RowNumbering::Row(const std::string_view* ref) {
    // Without a reference the row is the one after the previous row; the first row defaults to 1.
    int32_t r = m_row + 1;
    if (ref) {
        const char* end = ref->data() + ref->size();
        auto [last, ec] = std::from_chars(ref->data(), end, r);
        if (ec != std::errc() || last != end) return 0;
    }
    if (r < 1 || r > kMaxRow) return 0;
    m_row = r;
    // Each new row restarts the implicit column count, so its first cell without a reference is
    // column 1.
    m_column = 0;
    return r;
}

int32_t RowNumbering::Cell(const std::string_view* ref) {
    int32_t cr = m_row, cc = m_column + 1;
    // A cell reference must name the current row: "B3" inside row 4 gives 0 and leaves the column
    // count where it was.
    if (ref && (!ParseCellRef(*ref, cr, cc) || cr != m_row)) return 0;
    if (cc > kMaxColumn) return 0;
    m_column = cc;
    return cc;
}

}  // namespace excel
