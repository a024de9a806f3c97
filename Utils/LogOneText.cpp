#include "LogOneText.h"

#include <cstdint>

std::string LogOneWideToUtf8(const wchar_t* text, size_t limit) {
    std::string out;
    if (!text || limit == 0) return out;
    for (; *text; ++text) {
        auto c = static_cast<uint32_t>(*text);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = '?';
        char bytes[4];
        size_t n;
        if (c < 0x80) {
            bytes[0] = static_cast<char>(c);
            n = 1;
        } else if (c < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            n = 2;
        } else if (c < 0x10000) {
            bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
            n = 3;
        } else {
            bytes[0] = static_cast<char>(0xF0 | (c >> 18));
            bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
            n = 4;
        }
        // Never cut a character in half.
        if (out.size() + n > limit - 1) break;
        out.append(bytes, n);
    }
    return out;
}

std::wstring LogOneUtf8ToWide(const char* text, size_t limit) {
    std::wstring out;
    if (!text || limit == 0) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p && out.size() < limit - 1) {
        uint32_t c = *p;
        size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
        uint32_t value = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool valid = n < 4;
        size_t used = 1;
        for (size_t i = 1; valid && i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            value = (value << 6) | (p[i] & 0x3F);
            ++used;
        }
        if (valid) {
            const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
            valid = value >= minimum[n] && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        }
        out.push_back(valid ? static_cast<wchar_t>(value) : L'\uFFFD');
        p += used;
    }
    return out;
}
