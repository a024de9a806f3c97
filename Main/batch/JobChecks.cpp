/*
 * Parses dotted quads the way a "%d.%d.%d.%d" scan would, checks every used access range of a
 * filter row, and checks a new password's characters. ValidateAccessRanges goes through the six
 * ranges in order and stops at the first failing one, writing its code into the row.
 */
#include "batch/JobChecks.h"

#include <cctype>
#include <cstring>
#include <string>

void ScanDottedQuad(const char* text, int32_t numbers[4]) {
    for (int i = 0; i < 4; ++i) numbers[i] = -1;
    if (!text) return;
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*p != '.') return;
            ++p;
        }
        while (std::isspace(static_cast<unsigned char>(*p))) ++p;
        bool negative = false;
        // The sign is consumed here, so "+5" reads as 5 and "-1" reads as -1, which is then out of
        // range.
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        if (!std::isdigit(static_cast<unsigned char>(*p))) return;
        int64_t value = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            // Digits past INT32_MAX are still consumed but no longer added in, so the 64-bit value
            // cannot overflow however long the digit run is.
            if (value <= INT32_MAX) value = value * 10 + (*p - '0');
            ++p;
        }
        // Out of the 32-bit range: kept out of 0..255 instead of wrapping into it.
        numbers[i] = value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(negative ? -value : value);
    }
}

int32_t CheckDottedQuad(const char* text) {
    int32_t n[4];
    ScanDottedQuad(text, n);
    for (int32_t v : n)
        if (v < 0 || v > 255) return -1;
    return 0;
}

namespace {

bool InRange(const int32_t n[4]) {
    for (int i = 0; i < 4; ++i)
        if (n[i] < 0 || n[i] > 255) return false;
    return true;
}

template <class Record>
int32_t Validate(Record& record) {
    for (uint32_t k = 0; k < 6; ++k) {
        // Read within the field, whether or not it is terminated.
        const std::string start(record.szRangeIP[2 * k], strnlen(record.szRangeIP[2 * k], 64));
        const std::string end(record.szRangeIP[2 * k + 1], strnlen(record.szRangeIP[2 * k + 1], 64));
        // A range with both ends empty is unused and skipped. One empty end scans as all -1, so it
        // fails the range check.
        if (start.empty() && end.empty()) continue;
        uint32_t code = 0;
        int32_t s[4], e[4];
        ScanDottedQuad(start.c_str(), s);
        ScanDottedQuad(end.c_str(), e);
        if (!InRange(s)) {
            // k counts from 0 here, so the second range (k = 1) with a bad start gets 0x800000D2 +
            // 2 = 0x800000D4.
            code = kErrRangeStartInvalid + 2 * k;
        } else if (!InRange(e)) {
            code = kErrRangeEndInvalid + 2 * k;
        } else {
            for (int i = 0; i < 4 && !code; ++i) {
                if (s[i] > e[i]) code = kErrRangeStartAboveEnd + k;
                else if (s[i] < e[i]) break;
            }
        }
        if (code) {
            record.bSuccess = 0;
            record.dwErrorCode = code;
            return 0;
        }
    }
    return 1;
}

}  // namespace

int32_t ValidateAccessRanges(DEVICE_ADDWHITETEMPLATE& record) { return Validate(record); }
int32_t ValidateAccessRanges(DEVICE_ADDBLACKTEMPLATE& record) { return Validate(record); }

bool CheckPasswordChars(const wchar_t* text, size_t length) {
    if (!text || length == 0) return false;
    bool letter = false, digit = false, punct = false;
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) {
            letter = true;
        } else if (c >= L'0' && c <= L'9') {
            digit = true;
        } else if (c > L' ' && c < 0x7F) {
            // The characters a device's own password rules refuse (they break its texts).
            if (c == L'"' || c == L'&' || c == L'\'' || c == L':' || c == L';') return false;
            punct = true;
        } else {
            return false;
        }
    }
    // The three flags add as 0 or 1, so any two classes are enough.
    return letter + digit + punct >= 2;
}
