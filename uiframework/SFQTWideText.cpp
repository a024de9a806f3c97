/*
 * Converts wide text to QString through UTF-8 multibyte text, code page 65001, and copies QString
 * text back into a caller's wide buffer, cut to fit and terminated.
 */
#include "SFQTWideText.h"

#include <algorithm>

#include "SFQTHelpers.h"
#include "SFStreamConvert.h"

QString SFQTWideToQString(const wchar_t* text) {
    if (text == nullptr) return QString();
    SF_SOFT_BASE::CSFStreamConvert convert;
    return SFQTUtf8ToQString(convert.WideToMultiByte(text, 65001));
}

int SFQTCopyToWide(const QString& text, wchar_t* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    const std::wstring wide = text.toStdWString();
    // Keeps one slot for the terminator: size 4 with "hello" writes "hel" and returns 3.
    const int count = static_cast<int>(std::min<size_t>(wide.size(), static_cast<size_t>(size - 1)));
    std::copy_n(wide.data(), count, buffer);
    buffer[count] = L'\0';
    return count;
}
