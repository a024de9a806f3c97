// Cell and row references of a worksheet part, shared by the reading and the rewriting of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace excel {

constexpr int32_t kMaxRow = 1048576;
constexpr int32_t kMaxColumn = 16384;

// "AB12" → (12, 28); false when the reference is not a cell within the sheet's limits.
bool ParseCellRef(std::string_view ref, int32_t& row, int32_t& column);
std::string CellName(int32_t row, int32_t column);

// Rows and cells without a reference follow the one before: the numbering as both the reader
// and the writer of a part walk it. `Row` answers the row's number, or 0 when the row is not
// read (a bad reference); `Cell` the cell's column, or 0.
class RowNumbering {
public:
    int32_t Row(const std::string_view* ref);
    int32_t Cell(const std::string_view* ref);

private:
    int32_t m_row = 0;
    int32_t m_column = 0;
};

}  // namespace excel
