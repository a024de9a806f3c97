// Texts of fixed char arrays that arrive byte for byte from a caller's record: the array need
// not hold a NUL, so a text is never read past its array.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

template <size_t N>
std::string FixedText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
