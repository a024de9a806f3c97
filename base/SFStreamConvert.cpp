/*
 * Converts between wide text and UTF-8 byte text, keeping a null-terminated copy of both sides.
 * Each conversion clears both buffers and copies its input. It then fills the other side with
 * EncodeUtf8 or DecodeUtf8 when the code page is UTF-8, or with empty text otherwise. The getters
 * hand out the owned buffers or string copies of them.
 */
#include "SFStreamConvert.h"

#include <cstring>
#include <cwchar>

namespace SF_SOFT_BASE {

namespace {

constexpr int kCodePageAnsi = 0;
constexpr int kCodePageUtf8 = 65001;
constexpr char32_t kReplacement = 0xFFFD;

// Code page 0 counts as UTF-8, as well as 65001.
bool IsUtf8CodePage(int codePage) { return codePage == kCodePageUtf8 || codePage == kCodePageAnsi; }

// Excludes the surrogate range D800 to DFFF and anything past 10FFFF.
bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Code points that cannot be encoded (surrogates, values past U+10FFFF) become U+FFFD.
std::string EncodeUtf8(const wchar_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if (!IsScalarValue(c)) c = kReplacement;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Example: U+00E9 gives 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // The largest value that reaches here is 0x10FFFF, whose lead byte is 0xF0|4 = 0xF4.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Malformed input (stray continuation bytes, truncated or overlong sequences, encoded
// surrogates, values past U+10FFFF) becomes one U+FFFD per maximal invalid prefix, never a
// read past the end.
std::wstring DecodeUtf8(const unsigned char* text, size_t length) {
    std::wstring out;
    out.reserve(length);
    size_t i = 0;
    while (i < length) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            ++i;
            continue;
        }
        size_t needed;
        char32_t c;
        char32_t minimum;
        if ((lead & 0xE0) == 0xC0) {
            needed = 1, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            needed = 2, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            needed = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            out += static_cast<wchar_t>(kReplacement);
            ++i;
            continue;
        }
        size_t taken = 1;
        // Stops at the first byte that is not a continuation, or at the end, so a truncated
        // sequence consumes only the bytes it has: E2 82 41 yields U+FFFD, then 'A'.
        while (taken <= needed && i + taken < length && (text[i + taken] & 0xC0) == 0x80) {
            c = (c << 6) | (text[i + taken] & 0x3F);
            ++taken;
        }
        // Overlong forms fail the minimum: C0 80 decodes to 0, which is below 0x80, and gives
        // U+FFFD. Leads F5 to F7 pass the lead test but exceed 10FFFF and are replaced here.
        if (taken != needed + 1 || c < minimum || !IsScalarValue(c)) {
            out += static_cast<wchar_t>(kReplacement);
        } else {
            out += static_cast<wchar_t>(c);
        }
        i += taken;
    }
    return out;
}

template <class Char>
std::unique_ptr<Char[]> CopyTerminated(const Char* text, size_t length) {
    // One extra element holds the terminator, so an empty text still gets a buffer holding a
    // single null.
    auto buffer = std::make_unique<Char[]>(length + 1);
    std::memcpy(buffer.get(), text, length * sizeof(Char));
    buffer[length] = Char{};
    return buffer;
}

}  // namespace

CSFStreamConvert::CSFStreamConvert() = default;

CSFStreamConvert::CSFStreamConvert(const wchar_t* text, int codePage) { WideToMultiByte(text, codePage); }

CSFStreamConvert::CSFStreamConvert(const char* text, int codePage) { MultiByteToWide(text, codePage); }

CSFStreamConvert::~CSFStreamConvert() = default;

char* CSFStreamConvert::WideToMultiByte(const wchar_t* text, int codePage) {
    Clear();
    if (!text) text = L"";
    const size_t length = std::wcslen(text);
    // The input itself is kept, so GetWideChar returns the source text after this call.
    m_wide = CopyTerminated(text, length);
    // Any other code page leaves the byte side as an empty terminated string, not as null.
    const std::string converted = IsUtf8CodePage(codePage) ? EncodeUtf8(text, length) : std::string();
    m_multiByte = CopyTerminated(converted.data(), converted.size());
    return m_multiByte.get();
}

wchar_t* CSFStreamConvert::MultiByteToWide(const char* text, int codePage) {
    Clear();
    if (!text) text = "";
    const size_t length = std::strlen(text);
    m_multiByte = CopyTerminated(text, length);
    const std::wstring converted =
        IsUtf8CodePage(codePage) ? DecodeUtf8(reinterpret_cast<const unsigned char*>(text), length) : std::wstring();
    m_wide = CopyTerminated(converted.data(), converted.size());
    return m_wide.get();
}

std::string CSFStreamConvert::GetMultiByteString() const {
    // Copies up to the first null; the buffers hold none before their terminator, since the inputs
    // were measured with strlen or wcslen.
    return m_multiByte ? std::string(m_multiByte.get()) : std::string();
}

std::wstring CSFStreamConvert::GetWideString() const { return m_wide ? std::wstring(m_wide.get()) : std::wstring(); }

void CSFStreamConvert::Clear() {
    m_multiByte.reset();
    m_wide.reset();
}

}  // namespace SF_SOFT_BASE
