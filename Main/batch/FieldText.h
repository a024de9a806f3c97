// Copies of UTF-8 text into the fixed text fields of the tool's records.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

// Copies at most limit bytes and zero-terminates (field holds limit + 1 bytes at least); a
// cut never splits a UTF-8 character.
inline void CopyTextLimited(char* field, size_t limit, const std::string& text) {
    size_t n = std::min(text.size(), limit);
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    CopyTextLimited(field, N - 1, text);
}

// A field's text up to its terminator, or the whole field when it has none.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
