// The texts by which a job row's error code becomes its result: each is a key of the
// language table, written translated.
#pragma once

#include <cstdint>

constexpr int kErrorTextCount = 48;
constexpr int kErrorTextLength = 150;
extern const wchar_t ErrorTextTable[kErrorTextCount][kErrorTextLength];

// Rows with a meaning of their own.
constexpr int kErrorRowPartialEncode = 44;  // 0x81xxxxxx on the encode sheet, composed per row
constexpr int kErrorRowOther = 47;

// The codes a sheet's writer knows; any other code gives "Other errors".
enum class ResultCodeSet {
    Encode,   // every code of the table, and 0x81000000 to 0x81FFFFFF to row 44
    Upgrade,  // every code but the encode job's two input errors
    Device,   // the white and black list, IP and password sheets: neither upgrade nor encode codes
};

// The encode writer's mapping.
int ErrorCodeToTextIndex(uint32_t code);
// The row of the table that a sheet's writer shows for the code.
int ErrorCodeToTextRow(uint32_t code, ResultCodeSet codes);
