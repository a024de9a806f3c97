/*
 * Converts text by decoding bytes into wide characters and encoding them back as UTF-8, so each
 * undecodable byte turns into U+FFFD and everything else keeps its bytes. ConvertTerminated joins
 * both steps for the terminated buffer functions and keeps one byte for the terminator. The string
 * helpers size a buffer for the worst case and cut it to the returned length. Encoding stops at
 * the first character that does not fit, so no output ends inside a character.
 */
#include "TextConvert.h"

#include <cstring>

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

std::wstring DecodeUtf8(const char* text, size_t length) {
    std::wstring wide;
    // Each input byte yields at most one wide character.
    wide.reserve(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length) {
        const unsigned char lead = bytes[i];
        size_t extra = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            wide.push_back(wchar_t(lead));
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, value = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, value = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, value = lead & 0x07, minimum = 0x10000;
        } else {
            wide.push_back(wchar_t(kReplacement));
            ++i;
            continue;
        }
        // All continuation bytes must lie inside the length. On any failure only the lead byte is
        // consumed and the following bytes are examined again, so a trailing "\xE4\xBD" gives two
        // U+FFFD, one per byte.
        bool valid = length - i > extra;
        for (size_t k = 1; valid && k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) valid = false;
            else value = (value << 6) | (bytes[i + k] & 0x3F);
        }
        // Overlong forms fail through the per-length minimum: "\xC0\x80" decodes to 0, below 0x80,
        // and becomes U+FFFD; surrogates and values above 0x10FFFF fail as well.
        if (valid && (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) valid = false;
        if (!valid) {
            wide.push_back(wchar_t(kReplacement));
            ++i;
            continue;
        }
        // A value above 0xFFFF is stored as a single wide character, not as a surrogate pair.
        wide.push_back(wchar_t(value));
        i += extra + 1;
    }
    return wide;
}

size_t EncodeUtf8(const std::wstring& wide, char* target, size_t capacity, bool* complete) {
    size_t written = 0;
    for (wchar_t w : wide) {
        char32_t c = char32_t(w);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        char bytes[4];
        size_t n;
        if (c < 0x80) {
            bytes[0] = char(c), n = 1;
        } else if (c < 0x800) {
            bytes[0] = char(0xC0 | (c >> 6)), bytes[1] = char(0x80 | (c & 0x3F)), n = 2;
        } else if (c < 0x10000) {
            bytes[0] = char(0xE0 | (c >> 12)), bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = char(0x80 | (c & 0x3F)), n = 3;
        } else {
            bytes[0] = char(0xF0 | (c >> 18)), bytes[1] = char(0x80 | ((c >> 12) & 0x3F));
            bytes[2] = char(0x80 | ((c >> 6) & 0x3F)), bytes[3] = char(0x80 | (c & 0x3F)), n = 4;
        }
        // The whole character is measured before any of its bytes is written; the first one that
        // does not fit ends the loop.
        if (written + n > capacity) {
            *complete = false;
            return written;
        }
        std::memcpy(target + written, bytes, n);
        written += n;
    }
    *complete = true;
    return written;
}

namespace {

// The bounded, terminated conversion under both buffer functions.
int32_t ConvertTerminated(const char* source, size_t sourceLength, char* target, int32_t targetSize) {
    const std::wstring wide = DecodeUtf8(source, sourceLength);
    bool complete = false;
    // One byte of the target stays free for the terminator.
    const size_t written = EncodeUtf8(wide, target, size_t(targetSize) - 1, &complete);
    if (!complete) {
        // Zeroes from the end of the written bytes to the end of the target, terminator included,
        // and reports targetSize - 1 whatever was written: targetSize 3 with "aé" writes 1 byte
        // and returns 2.
        std::memset(target + written, 0, size_t(targetSize) - written);
        return targetSize - 1;
    }
    target[written] = '\0';
    return int32_t(written);
}

}  // namespace

void ConvertUtf8ToAnsi(const char* source, char* target, int32_t targetSize) {
    if (target == nullptr || targetSize < 1) return;
    // A null source still leaves an empty terminated target.
    if (source == nullptr) {
        target[0] = '\0';
        return;
    }
    ConvertTerminated(source, std::strlen(source), target, targetSize);
}

void ConvertAnsiToUtf8(const char* source, int32_t sourceLength, char* target, int32_t targetSize) {
    if (source == nullptr || target == nullptr || sourceLength < 1 || targetSize < 1) return;
    bool complete = false;
    // Neither the byte count nor the completeness reaches the caller and no terminator is written;
    // target bytes past the output keep their contents.
    EncodeUtf8(DecodeUtf8(source, size_t(sourceLength)), target, size_t(targetSize), &complete);
}

int32_t Utf8ToAnsiBuffer(const char* source, int32_t sourceLength, char* target, int32_t targetSize) {
    if (source == nullptr || target == nullptr || sourceLength < 1 || targetSize < 1) return 0;
    // sourceLength only has to pass the check above; strlen decides how much is read.
    return ConvertTerminated(source, std::strlen(source), target, targetSize);
}

int32_t AnsiToUtf8Buffer(const char* source, int32_t sourceLength, char* target, int32_t targetSize) {
    if (source == nullptr || target == nullptr || sourceLength < 1 || targetSize < 1) return 0;
    return ConvertTerminated(source, size_t(sourceLength), target, targetSize);
}

std::string Utf8ToAnsiString(const std::string& text) {
    // Every invalid byte may grow to the three bytes of U+FFFD: size the buffer so none is lost.
    std::string buffer(text.size() * 3 + 1, '\0');
    const int32_t n = Utf8ToAnsiBuffer(text.c_str(), int32_t(text.size()) + 1, buffer.data(), int32_t(buffer.size()));
    buffer.resize(size_t(n));
    return buffer;
}

std::string AnsiToUtf8String(const std::string& text) {
    // An empty text would fail the length check of AnsiToUtf8Buffer, so the empty result is given
    // directly.
    if (text.empty()) return {};
    std::string buffer(text.size() * 3 + 1, '\0');
    // Passing data() with the size lets embedded zero bytes through; each one is converted to a
    // zero byte.
    const int32_t n = AnsiToUtf8Buffer(text.data(), int32_t(text.size()), buffer.data(), int32_t(buffer.size()));
    buffer.resize(size_t(n));
    return buffer;
}

int32_t Utf8StringToAnsiBuffer(const std::string& text, char* target, int32_t targetSize) {
    // The length only has to be positive: an empty text still terminates the target.
    return Utf8ToAnsiBuffer(text.c_str(), int32_t(text.size()) + 1, target, targetSize);
}
