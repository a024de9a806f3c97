// Column widths as the spreadsheet stores them: in characters of the default font's widest
// digit, with the cell's padding added.
#pragma once

#include <string>
#include <string_view>

namespace excel {

// The width that shows `text` (UTF-8) whole, as AutoFit gives it: its longest line counted in
// character cells, a full-width (East Asian) character as two, plus the cell's padding;
// rounded down to 1/256 of a character and at most the spreadsheet's limit of 255. 0 for an
// empty text.
double FitWidth(std::string_view text);

// The width as written into the part: the shortest decimal that reads back as the same value.
std::string WidthText(double width);

}  // namespace excel
