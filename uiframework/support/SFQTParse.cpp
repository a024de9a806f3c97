/*
 * Parses the skin-record texts for rectangles, colours and sizes, with a single template body
 * serving narrow and wide text. Rectangles go through a four-number scan whose 64-bit results are
 * clamped to 32 bits. Colours come from three two-digit hexadecimal reads, and sizes from the
 * toolkit's splitting and integer conversion.
 */
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <limits>

#include "support/SFQTHelpers.h"

namespace {

template <class Ch>
size_t Length(const Ch* text) {
    if (text == nullptr) return 0;
    size_t n = 0;
    while (text[n] != Ch(0)) ++n;
    return n;
}

template <class Ch>
uint32_t Code(Ch c) {
    // Going through the unsigned type keeps bytes above 127 in char text from becoming negative
    // codes.
    return static_cast<uint32_t>(static_cast<std::make_unsigned_t<Ch>>(c));
}

// Space plus tab, newline, vertical tab, form feed and carriage return.
bool IsSpace(uint32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }

int HexValue(uint32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Reads up to four "%d" values separated by literal commas, the way the formatted scan
// does: blanks before each number are skipped, a comma must follow directly, and the
// scan stops at the first mismatch. Values that were not read stay 0; out-of-range
// numbers saturate.
template <class Ch>
void ScanFourInts(const Ch* text, int64_t out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0;
    if (text == nullptr) return;
    size_t i = 0;
    for (int field = 0; field < 4; ++field) {
        if (field > 0) {
            // The comma must come right after the number. Example: "10 ,20" reads only 10.
            if (Code(text[i]) != ',') return;
            ++i;
        }
        while (text[i] != Ch(0) && IsSpace(Code(text[i]))) ++i;
        bool negative = false;
        if (Code(text[i]) == '+' || Code(text[i]) == '-') {
            negative = Code(text[i]) == '-';
            ++i;
        }
        // The terminator is not a digit, so a short text stops here and its remaining fields stay
        // 0.
        if (!IsDigit(Code(text[i]))) return;
        int64_t value = 0;
        for (; IsDigit(Code(text[i])); ++i) {
            // Accumulation stops once the value passes the int32 maximum, so int64 cannot
            // overflow. Example: "99999999999" gives 2147483647, and "-99999999999" gives
            // -2147483648.
            if (value <= std::numeric_limits<int32_t>::max()) value = value * 10 + (Code(text[i]) - '0');
        }
        value = negative ? -value : value;
        if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
        if (value < std::numeric_limits<int32_t>::min()) value = std::numeric_limits<int32_t>::min();
        out[field] = value;
    }
}

// x + w - 1 is worked out in 64 bits and can go past the int32 range.
int32_t Clamp32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

template <class Ch>
QRect ParseRectInclusive(const Ch* text) {
    if (Length(text) == 0) return QRect();
    int64_t v[4];
    ScanFourInts(text, v);
    // Example: "5,6,10,20" gives (5, 6) to (14, 25).
    return QRect(QPoint(Clamp32(v[0]), Clamp32(v[1])), QPoint(Clamp32(v[0] + v[2] - 1), Clamp32(v[1] + v[3] - 1)));
}

template <class Ch>
tagRECT ParseRectExclusive(const Ch* text) {
    if (Length(text) == 0) return tagRECT{0, 0, 0, 0};
    int64_t v[4];
    ScanFourInts(text, v);
    // Example: "5,6,10,20" gives {5, 6, 15, 26}.
    return tagRECT{Clamp32(v[0]), Clamp32(v[1]), Clamp32(v[0] + v[2]), Clamp32(v[1] + v[3])};
}

// One "%x" read of a two-character pair.
template <class Ch>
int HexPair(const Ch* pair) {
    // A non-hexadecimal first character gives 0, and a non-hexadecimal second character leaves
    // just the first digit. Example: "Fz" gives 15 and "z1" gives 0.
    const int high = HexValue(Code(pair[0]));
    if (high < 0) return 0;
    const int low = HexValue(Code(pair[1]));
    return low < 0 ? high : high * 16 + low;
}

template <class Ch>
QColor ParseColor(const Ch* text) {
    // Example: "FF8000" gives (255, 128, 0).
    if (Length(text) != 6) return QColor(0, 0, 0, 255);
    return QColor(HexPair(text), HexPair(text + 2), HexPair(text + 4), 255);
}

}  // namespace

QRect SFQTParseRect(const wchar_t* text) { return ParseRectInclusive(text); }
QRect SFQTParseRectA(const char* text) { return ParseRectInclusive(text); }
tagRECT SFQTParseRectExclusive(const wchar_t* text) { return ParseRectExclusive(text); }
tagRECT SFQTParseRectExclusiveA(const char* text) { return ParseRectExclusive(text); }
QColor SFQTParseColor(const wchar_t* text) { return ParseColor(text); }
QColor SFQTParseColorA(const char* text) { return ParseColor(text); }

QSize SFQTParseSizeQ(const QString& text) {
    if (text.isEmpty()) return QSize(0, 0);
    // Example: " 3,4 " gives (3, 4); "3,4," has three parts and gives (0, 0); "3," gives (3, 0),
    // because an empty part converts to 0.
    const QStringList parts = text.trimmed().split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 2) return QSize(0, 0);
    return QSize(parts[0].toInt(), parts[1].toInt());
}

QSize SFQTParseSize(const wchar_t* text) {
    // A null pointer gives empty text and so (0, 0).
    return SFQTParseSizeQ(text == nullptr ? QString() : QString::fromWCharArray(text));
}

QSize SFQTParseSizeA(const char* text) { return SFQTParseSizeQ(QString::fromUtf8(text)); }

// Red is the low byte. Example: 0x00336699 gives R 153, G 102, B 51.
int SFQTGetRValue(DWORD rgb) { return static_cast<int>(rgb & 0xFFu); }
int SFQTGetGValue(DWORD rgb) { return static_cast<int>((rgb >> 8) & 0xFFu); }
int SFQTGetBValue(DWORD rgb) { return static_cast<int>((rgb >> 16) & 0xFFu); }

QColor SFQTColorFromRGB(DWORD rgb) { return QColor(SFQTGetRValue(rgb), SFQTGetGValue(rgb), SFQTGetBValue(rgb), 255); }
