/*
 * Maps a job row's result code to a row of ErrorTextTable, whose English texts are keys for the
 * language table. Codes are looked up first in a fixed list of code/row pairs, then in one
 * contiguous range for the address-section texts, and anything else falls to "Other errors".
 * ErrorCodeToTextRow narrows this per sheet: the upgrade and device sheets turn the codes they do
 * not produce into "Other errors", and only the encode sheet sends 0x81xxxxxx to its own row.
 */
#include "app/ErrorTextTable.h"

// clang-format off
const wchar_t ErrorTextTable[kErrorTextCount][kErrorTextLength] = {
    L"network error, maybe timeout",
    L"password error,it has exceeded the limit number of times",
    L"password error",
    L"user not exist",
    L"login time out",
    L"account logged",
    L"acount locked",
    L"acount is blacklisted",
    L"Keep account, Password is not allowed",
    L"Password is incorrect",
    L"NewPassword input error,Please include at least the two types from numbers,letters and characters.",
    L"account is being used",
    L"insufficient resources,the system is busy",
    L"User name length more than 15 characters",
    L"Password length more than 15 characters",
    L"New Password length more than 32 characters or less than 8 characters",
    L"File send completed,OverTime(Check whether the upgrade is succeed)",
    L"File send Timeout,Please check the network",
    L"Open file error",
    L"User preferences is wrong",
    L"login timeout,please check network and try again",
    L"Network connection failed",
    L"File send failed",
    L"File send completed,upgrade failed",
    L"The IP address, the gateway or the mask is not match!",
    L"The IP address, the gateway or the mask is not valid!",
    L"The Section1_S IP addres is not valid!",
    L"The Section1_E IP addres is not valid!",
    L"The Section2_S IP addres is not valid!",
    L"The Section2_E IP addres is not valid!",
    L"The Section3_S IP addres is not valid!",
    L"The Section3_E IP addres is not valid!",
    L"The Section4_S IP addres is not valid!",
    L"The Section4_E IP addres is not valid!",
    L"The Section5_S IP addres is not valid!",
    L"The Section5_E IP addres is not valid!",
    L"The Section6_S IP addres is not valid!",
    L"The Section6_E IP addres is not valid!",
    L"The Section1_S IP addres greater than Section1_E IP addres!",
    L"The Section2_S IP addres greater than Section2_E IP addres!",
    L"The Section3_S IP addres greater than Section3_E IP addres!",
    L"The Section4_S IP addres greater than Section4_E IP addres!",
    L"The Section5_S IP addres greater than Section5_E IP addres!",
    L"The Section6_S IP addres greater than Section6_E IP addres!",
    L"Config Encode error",
    L"Config Compression input error,Only support H.264 and H.265",
    L"Enable Smart Encode error,Only support TRUE and FALSE",
    L"Other errors",
};
// clang-format on

namespace {

constexpr uint32_t kOpenFileError = 0x80000013;
constexpr uint32_t kSentOverTime = 0x800001F7;
constexpr uint32_t kSendTimeout = 0x800001F8;
constexpr uint32_t kCompressionInput = 0x800000E4;
constexpr uint32_t kSmartEncodeInput = 0x800000E5;

// Every fixed code of the table with its row; the address range codes follow as ranges.
struct CodeRow {
    // Pairs a result code with its row in ErrorTextTable.
    uint32_t code;
    int row;
};
// Searched in order and before the range, so a code listed here always keeps its row; 0x800000D0
// and 0x800000D1 sit just below the range start.
constexpr CodeRow kFixedCodes[] = {
    {0x80000002, 0},  {0x80000056, 1},  {0x80000064, 2},  {0x80000065, 3},  {0x80000066, 4},
    {0x80000067, 5},  {0x80000068, 6},  {0x80000069, 7},  {0x80000095, 8},  {0x80000096, 9},
    {0x80000097, 10}, {0x80000098, 11}, {0x8000006A, 12}, {0x800001F4, 13}, {0x800001F5, 14},
    {0x800001F6, 15}, {0x800001F7, 16}, {0x800001F8, 17}, {0x80000013, 18}, {0x80000007, 19},
    {0x8000006B, 20}, {0x8000006C, 21}, {0x800001F9, 22}, {0x800001FA, 23}, {0x800000D0, 24},
    {0x800000D1, 25}, {0x800000E4, 45}, {0x800000E5, 46},
};

// Returns the row for any code of the table, whatever the sheet, and kErrorRowOther for an unknown
// code.
int TableRow(uint32_t code) {
    for (const CodeRow& entry : kFixedCodes) {
        if (entry.code == code) return entry.row;
    }
    // Range start or end not valid: 0x800000D2 to 0x800000DD; start above end: up to 0x800000E3.
    if (code >= 0x800000D2 && code <= 0x800000E3) return 26 + static_cast<int>(code - 0x800000D2);
    return kErrorRowOther;
}

}  // namespace

int ErrorCodeToTextIndex(uint32_t code) {
    // Checked before the table, so a whole 0x81 block goes to the composed partial-encode row.
    if (code >= 0x81000000 && code <= 0x81FFFFFF) return kErrorRowPartialEncode;
    return TableRow(code);
}

int ErrorCodeToTextRow(uint32_t code, ResultCodeSet codes) {
    switch (codes) {
    case ResultCodeSet::Encode:
        return ErrorCodeToTextIndex(code);
    case ResultCodeSet::Upgrade:
        // The encode job's two input errors are not upgrade results, so an upgrade sheet shows
        // them as "Other errors" rather than their own text.
        if (code == kCompressionInput || code == kSmartEncodeInput) return kErrorRowOther;
        return TableRow(code);
    case ResultCodeSet::Device:
        // Besides the encode input errors, the file-send codes are also treated as foreign on
        // device sheets.
        if (code == kOpenFileError || code == kSentOverTime || code == kSendTimeout ||
            code == kCompressionInput || code == kSmartEncodeInput)
            return kErrorRowOther;
        return TableRow(code);
    }
    // Reached only for a value outside the three enumerators.
    return kErrorRowOther;
}
