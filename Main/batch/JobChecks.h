// The checks the IP change and access-filter jobs make on a row before contacting its device.
#pragma once

#include "workbook/DeviceTemplate.h"

#include <cstddef>
#include <cstdint>

// Row codes of those checks.
constexpr uint32_t kErrAddressMaskGatewayMismatch = 0x800000D0;
constexpr uint32_t kErrAddressMaskGatewayInvalid = 0x800000D1;
constexpr uint32_t kErrRangeStartInvalid = 0x800000D2;  // + 2 (k - 1) for range k
constexpr uint32_t kErrRangeEndInvalid = 0x800000D3;    // + 2 (k - 1)
constexpr uint32_t kErrRangeStartAboveEnd = 0x800000DE;  // + (k - 1)
// A work buffer or record could not be allocated.
constexpr uint32_t kErrNoResources = 0x8000006A;

// Reads up to four numbers as the pattern "%d.%d.%d.%d" does (each may have leading white
// space and a sign); numbers the text does not supply stay -1, and a number too large for
// 32 bits reads as out of range. Characters after the fourth number are not looked at.
void ScanDottedQuad(const char* text, int32_t numbers[4]);

// 0 when the text holds four numbers 0 to 255, -1 otherwise.
int32_t CheckDottedQuad(const char* text);

// 1 when every used range of the row is valid; otherwise the row gets success 0 and the code
// of the first failing check, and the result is 0.
int32_t ValidateAccessRanges(DEVICE_ADDWHITETEMPLATE& record);
int32_t ValidateAccessRanges(DEVICE_ADDBLACKTEMPLATE& record);

// A row the sheet reader already marked (user name or password too long) keeps its code and
// is not worked on: its login data in the record is cut.
template <class Record>
bool MarkedByReader(const Record& record) {
    return record.dwErrorCode == kErrUserNameTooLong || record.dwErrorCode == kErrPasswordTooLong;
}

// Row codes of the password change's checks on the new password.
constexpr uint32_t kErrPasswordCharacters = 0x80000097;
constexpr uint32_t kErrPasswordLength = 0x800001F6;

// True when the text is not empty, holds only ASCII letters, digits and punctuation, none of
// space, double quote, ampersand, apostrophe, colon and semicolon, and characters of at least
// two of the classes letters, digits and punctuation.
bool CheckPasswordChars(const wchar_t* text, size_t length);
