/*
 * Moves text between wide strings and toolkit strings. Incoming wide text goes through the stream
 * converter, and its multibyte output is read as UTF-8. Outgoing text is truncated to fit the
 * caller's buffer, and the full length is still reported so the caller can size a second attempt.
 */
#include "support/SFQTWideText.h"

#include <algorithm>
#include <string>

#include "support/SFQTHelpers.h"
#include "SFStreamConvert.h"

QString SFQTWideToQString(const wchar_t* text) {
    if (text == nullptr) return QString();
    SF_SOFT_BASE::CSFStreamConvert convert(text, 65001);
    return SFQTUtf8ToQString(convert.GetMultiByte());
}

// Example: with text "hello" and size 3, the first 2 characters "he" are copied, buffer[2] becomes
// zero, and the result is 5. The caller sees that 5 exceeds 2 and knows the text was cut.
int SFQTCopyWideText(const QString& text, wchar_t* buffer, int size) {
    const std::wstring wide = text.toStdWString();
    const int length = static_cast<int>(wide.size());
    // A null buffer or a size below 1 turns the call into a length query, so the caller can size a
    // buffer first.
    if (buffer == nullptr || size < 1) return length;
    const int copied = std::min(length, size - 1);
    std::copy_n(wide.data(), copied, buffer);
    buffer[copied] = L'\0';
    return length;
}
