// Reading enumeration words back into numbers: the number is the word's position in its table.
// An unknown or null word reads as 0, so a table whose first word is the empty text reads an
// empty word as "none" too.
#pragma once

#include <cstddef>
#include <cstdint>

// Letter case counts.
int32_t StringToEnumIndex(const char* text, const char* const* begin, const char* const* end);
// ASCII letters compared without regard to case.
int32_t StringToEnumIndexNoCase(const char* text, const char* const* begin, const char* const* end);
// The position of the word, or -1 when it is not in the table, for callers with another fallback.
int32_t FindEnumWord(const char* text, const char* const* begin, const char* const* end, bool ignoreCase);

bool EqualsIgnoringAsciiCase(const char* a, const char* b);

template <size_t N>
int32_t StringToEnumIndex(const char* text, const char* const (&table)[N]) {
    return StringToEnumIndex(text, table, table + N);
}
template <size_t N>
int32_t StringToEnumIndexNoCase(const char* text, const char* const (&table)[N]) {
    return StringToEnumIndexNoCase(text, table, table + N);
}
