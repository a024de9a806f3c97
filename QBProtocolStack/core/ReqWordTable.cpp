/*
 * Looks words up in tables of C strings. EqualsIgnoringAsciiCase folds only A to Z, FindEnumWord
 * gives the position of the first match or -1, and the two StringToEnumIndex forms turn -1 into 0.
 */
#include "core/ReqWordTable.h"

#include <cstring>

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoringAsciiCase(const char* a, const char* b) {
    // Two null words are equal; a null word equals no text.
    if (!a || !b) return a == b;
    for (; *a && *b; ++a, ++b)
        if (AsciiLower(*a) != AsciiLower(*b)) return false;
    // Equal only when both texts end together: "ab" against "abc" stops at the end of "ab" and is
    // false.
    return *a == *b;
}

int32_t FindEnumWord(const char* text, const char* const* begin, const char* const* end, bool ignoreCase) {
    if (!text || !begin) return -1;
    for (const char* const* word = begin; word < end; ++word) {
        // Null entries are skipped but still count as positions, so an index always names its slot
        // in the table.
        if (!*word) continue;
        if (ignoreCase ? EqualsIgnoringAsciiCase(text, *word) : std::strcmp(text, *word) == 0)
            return static_cast<int32_t>(word - begin);
    }
    return -1;
}

int32_t StringToEnumIndex(const char* text, const char* const* begin, const char* const* end) {
    const int32_t index = FindEnumWord(text, begin, end, false);
    // Unknown and null text both give 0, the same index as a match in slot 0.
    return index < 0 ? 0 : index;
}

int32_t StringToEnumIndexNoCase(const char* text, const char* const* begin, const char* const* end) {
    const int32_t index = FindEnumWord(text, begin, end, true);
    return index < 0 ? 0 : index;
}
