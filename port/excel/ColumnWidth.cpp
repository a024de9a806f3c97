/*
 * Computes the width AutoFit gives a text by decoding its UTF-8 by hand and counting display cells
 * on its longest line, and formats a width as the shortest decimal that reads back exactly.
 * FitWidth's results are what WidthText turns into the text written into the part.
 */
#include "ColumnWidth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace excel {

namespace {

// The default font's widest digit and the padding around a cell's text, in pixels.
constexpr double kDigitPixels = 7;
constexpr double kPaddingPixels = 5;
constexpr double kMaxWidth = 255;

bool FullWidth(uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Combining marks take no cell of their own.
bool Combining(uint32_t c) { return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF; }

}  // namespace

double FitWidth(std::string_view text) {
    size_t longest = 0, line = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte decides the sequence length; a stray continuation byte (0x80 to 0xBF)
        // counts as one character of its own.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // 0x7F >> length keeps only the lead byte's payload bits: 0x1F for two bytes, 0x0F for
        // three and 0x07 for four.
        uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // A sequence cut short by the end of the text is decoded from the bytes that are there.
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // A line break starts a new line; only the longest line sets the width.
        if (c == '\n') {
            line = 0;
            continue;
        }
        if (c == '\r' || Combining(c)) continue;
        line += FullWidth(c) ? 2 : 1;
        longest = std::max(longest, line);
    }
    if (longest == 0) return 0;
    // Worked example for 10 narrow characters: (10*7 + 5) / 7 = 10.714..., times 256 is 2742.86,
    // floored to 2742, divided by 256 gives 10.7109375.
    const double width = std::floor((longest * kDigitPixels + kPaddingPixels) / kDigitPixels * 256) / 256;
    return std::min(width, kMaxWidth);
}

std::string WidthText(double width) {
    char text[32];
    // Precision grows until the text parses back to the same double; 17 significant digits always
    // round-trip, so the loop ends with a match. 10.7109375 needs 9 digits.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, width);
        if (std::strtod(text, nullptr) == width) break;
    }
    return text;
}

}  // namespace excel
