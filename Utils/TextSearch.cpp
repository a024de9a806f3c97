/*
 * Small searches and comparisons over terminated byte strings. Most functions check their pointers
 * before reading and report a miss or bad input through a null, false or -1 result instead of
 * failing.
 */
#include "TextSearch.h"

#include <strings.h>

#include <cstring>
#include <string>

const char* FindLastSubstring(const char* text, const char* pattern) {
    if (text == nullptr || pattern == nullptr || *text == '\0' || *pattern == '\0') return nullptr;
    const size_t patternLength = std::strlen(pattern);
    const char* last = nullptr;
    // Each search resumes after the whole match: in "aaaa" the pattern "aa" is found at 0 and at
    // 2, and the one at 2 is returned.
    for (const char* found = std::strstr(text, pattern); found; found = std::strstr(found + patternLength, pattern)) {
        last = found;
    }
    return last;
}

const char* ExtractBetweenMarkers(const char* text, const char* beginMarker, const char* endMarker, char* target,
                                  int32_t targetSize) {
    if (text == nullptr || beginMarker == nullptr || endMarker == nullptr || target == nullptr || targetSize < 1) {
        return nullptr;
    }
    const char* begin = std::strstr(text, beginMarker);
    if (begin == nullptr) return nullptr;
    begin += std::strlen(beginMarker);
    const char* end = std::strstr(begin, endMarker);
    if (end == nullptr) return nullptr;
    const size_t length = size_t(end - begin);
    // The enclosed text must leave room for a terminator: with targetSize 8 at most 7 characters
    // are accepted, and on refusal the target is left untouched.
    if (length >= size_t(targetSize)) return nullptr;
    std::memset(target, 0, size_t(targetSize));
    std::memcpy(target, begin, length);
    return begin;
}

bool StartsWith(const char* text, const char* prefix, uint8_t caseSensitive) {
    if (text == nullptr || prefix == nullptr || *text == '\0' || *prefix == '\0') return false;
    const size_t n = std::strlen(prefix);
    if (std::strlen(text) < n) return false;
    return caseSensitive ? std::strncmp(text, prefix, n) == 0 : strncasecmp(text, prefix, n) == 0;
}

int32_t CompareFirstChars(const char* text, const char* word, int32_t n) {
    if (text == nullptr || word == nullptr) return -1;
    if (n < 1) return 0;
    // Each side is cut at n characters or at its terminator: "Hello" and "HELP" with n 3 compare
    // "Hel" with "HEL" and give 0.
    const std::string a(text, strnlen(text, size_t(n)));
    const std::string b(word, strnlen(word, size_t(n)));
    const int difference = strcasecmp(a.c_str(), b.c_str());
    return difference == 0 ? 0 : (difference < 0 ? -1 : 1);
}

int32_t FindLibraryNameOffset(const uint8_t* block) {
    static const char kName[] = "Ostrynet.dll";
    for (int32_t offset = 0; offset < 1024; ++offset) {
        // The 12 name bytes are compared without a terminator; the last window read ends at byte
        // 1,034.
        if (std::memcmp(block + offset, kName, 12) == 0) return offset;
    }
    return -1;
}
