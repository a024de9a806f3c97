/*
 * Converts between wide text and UTF-8 through EncodeUtf8 and DecodeUtf8, cutting the result to
 * `limit` - 1 units; a null text or a limit of 0 gives an empty string.
 */
#include "LogOneText.h"

#include <cstring>

#include "TextConvert.h"

std::string LogOneWideToUtf8(const wchar_t* text, size_t limit) {
    if (!text || limit == 0) return {};
    std::string out(4 * wcslen(text), '\0');
    bool complete = false;
    out.resize(EncodeUtf8(text, out.data(), limit - 1 < out.size() ? limit - 1 : out.size(), &complete));
    return out;
}

std::wstring LogOneUtf8ToWide(const char* text, size_t limit) {
    if (!text || limit == 0) return {};
    std::wstring out = DecodeUtf8(text, strlen(text));
    if (out.size() > limit - 1) out.resize(limit - 1);
    return out;
}
