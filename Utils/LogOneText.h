// The text conversions of the logger: wide texts (UTF-32) and the narrow UTF-8 of log files.
#pragma once

#include <cstddef>
#include <string>

// Converts at most `limit` - 1 bytes' worth of whole characters; a code point that is not
// a character becomes U+FFFD.
std::string LogOneWideToUtf8(const wchar_t* text, size_t limit);
// Bytes that are not UTF-8 become U+FFFD. At most `limit` - 1 characters.
std::wstring LogOneUtf8ToWide(const char* text, size_t limit);
