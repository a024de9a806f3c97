/*
 * Stand-alone helpers that parse and check numbers, IPv4 addresses, passwords, names and MAC text,
 * step dotted addresses, hex-encode, set bit flags, split paths and check dates. The functions
 * share no state. ParseIPv4 serves IsSameSubnet, ReadQuad serves both address steppers, the
 * character tests serve the name checks, and GetResourcesDir serves its wide form. Callers own and
 * size every output buffer: 64 bytes per address slot, 64 wide characters for FormatInt, and twice
 * the byte count for HexEncode.
 */
#include "app/TextUtils.h"

#include <SFStreamConvert.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

using SF_SOFT_BASE::CSFStreamConvert;

// The first character is checked before value is reset, so text that does not start with a digit
// leaves value untouched. With "12a" and count 2 the result is 1 and value is 12; with count 3 the
// result is 0 and value is still 12.
int ParseDigits(const wchar_t* text, int* value, int count) {
    if (!text || !value || text[0] < L'0' || text[0] > L'9') return 0;
    *value = 0;
    const int n = static_cast<int>(std::wcslen(text));
    for (int i = 0; i < count && i < n; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return 0;
        // Wraps like the 32-bit original rather than overflowing (count can exceed 9).
        *value = static_cast<int>(static_cast<uint32_t>(*value) * 10u + static_cast<uint32_t>(text[i] - L'0'));
    }
    return 1;
}

// Gives the same result as ParseDigits for every input.
int ParseDigits2(const wchar_t* text, int* value, int count) { return ParseDigits(text, value, count); }

int ToUpperAscii(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return static_cast<int>(text.size());
}

std::optional<uint32_t> ParseIPv4(std::string text) {
    uint32_t address = 0;
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            ++pos;
        }
        size_t digits = 0;
        uint32_t number = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
            number = number * 10 + static_cast<uint32_t>(text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || digits > 3 || number > 255) return std::nullopt;
        address = (address << 8) | number;
    }
    // Any trailing text, such as a fifth part, fails the whole parse.
    if (pos != text.size()) return std::nullopt;
    return address;
}

int IsSameSubnet(std::string address, std::string mask, std::string gateway) {
    const auto a = ParseIPv4(std::move(address));
    const auto m = ParseIPv4(std::move(mask));
    const auto g = ParseIPv4(std::move(gateway));
    if (!a || !m || !g) return 0;
    return (*a & *m) == (*g & *m) ? 1 : 0;
}

int IsValidDevicePassword(const wchar_t* text, int length) {
    if (!text || length <= 0) return 0;
    int digits = 0;
    int letters = 0;
    int punctuation = 0;
    for (int i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        // Any of these six characters rejects the password at once, before classification.
        if (c == L' ' || c == L'"' || c == L'&' || c == L'\'' || c == L':' || c == L';') return 0;
        // Only ASCII is classified; anything else is of no class and fails the count below.
        if (c < 0 || c > 0x7F) continue;
        if (c >= L'0' && c <= L'9') {
            ++digits;
        } else if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) {
            ++letters;
        } else if ((c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
                   (c >= 0x7B && c <= 0x7E)) {  // ASCII punctuation, as the C locale's ispunct
            ++punctuation;
        }
    }
    // "abc123" passes with letters and digits, and "ab!#" passes with letters and punctuation.
    // "abcdef" fails because it has one class only.
    const bool hasPunctOrLetter = punctuation > 0 || letters > 0;
    const bool hasDigitOrBoth = digits > 0 || (punctuation > 0 && letters > 0);
    const bool allCounted = letters + punctuation + digits == length;
    return hasPunctOrLetter && hasDigitOrBoth && allCounted ? 1 : 0;
}

void SafeCopy(char* destination, int size, const char* source) {
    if (!destination || size <= 0) return;
    std::memset(destination, 0, static_cast<size_t>(size));
    if (source) std::strncpy(destination, source, static_cast<size_t>(size));
}

namespace {

bool ReadQuad(const char* text, int octet[4]) {
    return std::sscanf(text, "%d.%d.%d.%d", &octet[0], &octet[1], &octet[2], &octet[3]) == 4;
}

}  // namespace

// Slot i is written at out + 64 * i, so out must hold count * 64 bytes. The first slot copies at
// most 16 characters of start as given; later slots are formatted from its four numbers.
int MakeAddressRange(const char* start, int count, char* out) {
    if (!start || !out || count <= 0) return 1;
    char* slot = out;
    std::memset(slot, 0, 64);
    std::strncpy(slot, start, 16);
    int read[4] = {0, 0, 0, 0};
    ReadQuad(start, read);
    int64_t octet[4] = {read[0], read[1], read[2], read[3]};
    for (int i = 1; i < count; ++i) {
        ++octet[3];
        for (int k = 3; k > 0; --k) {
            if (octet[k] > 255) {
                octet[k] = 0;
                ++octet[k - 1];
            }
        }
        if (octet[0] > 255) break;
        char text[16];
        std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>(octet[0]), static_cast<int>(octet[1]),
                      static_cast<int>(octet[2]), static_cast<int>(octet[3]));
        slot = out + 64 * i;
        std::memset(slot, 0, 64);
        std::memcpy(slot, text, sizeof text);
    }
    return 1;
}

int AddToAddress(const char* address, int step, char* out, int raw) {
    if (!out) return 1;
    std::memset(out, 0, 64);
    if (!address) return 1;
    if (raw || step == 0) {
        std::strncpy(out, address, 64);
        return 1;
    }
    int read[4] = {0, 0, 0, 0};
    ReadQuad(address, read);
    // 64-bit, so that a large step cannot overflow.
    int64_t octet[4] = {read[0], read[1], read[2], read[3]};
    octet[3] += step;
    for (int k = 3; k > 0; --k) {
        if (octet[k] >= 256) {
            octet[k - 1] += octet[k] / 255;
            octet[k] %= 255;
        }
    }
    if (octet[0] > 255) octet[0] = 255;
    char text[64];
    std::snprintf(text, sizeof text, "%lld.%lld.%lld.%lld", static_cast<long long>(octet[0]),
                  static_cast<long long>(octet[1]), static_cast<long long>(octet[2]), static_cast<long long>(octet[3]));
    std::strncpy(out, text, 64);
    return 1;
}

int DottedToNumber(std::string text) {
    uint32_t value = 0;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // "1.2" gives 1 × 256 + 2 = 258; atoi reads a non-numeric part as 0.
        value = value * 256u + static_cast<uint32_t>(std::atoi(part.c_str()));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return static_cast<int>(value);
}

int FormatInt(int value, wchar_t* buffer) { return std::swprintf(buffer, 64, L"%d", value); }

bool IsDigitChar(int c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsValidName(std::string text) {
    if (text.empty()) return false;
    for (char c : text) {
        // Only ASCII letters, digits, "-", "." and "_" pass, and an empty name fails.
        if (!IsDigitChar(c) && !IsAsciiLetter(c) && c != '-' && c != '.' && c != '_') return false;
    }
    return true;
}

int IsWordChars(const char* text, int length) {
    if (!text) return 0;
    // A length of 0 or less passes with nothing checked.
    for (int i = 0; i < length; ++i) {
        if (!IsDigitChar(text[i]) && !IsAsciiLetter(text[i]) && text[i] != '_') return 0;
    }
    return 1;
}

int IsValidMac(const char* text) {
    if (!text || std::strlen(text) != 17) return 0;
    for (int i = 0; i < 17; ++i) {
        const char c = text[i];
        // Positions 2, 5, 8, 11 and 14 must be colons; every other position must be a digit or an
        // ASCII letter.
        if (i % 3 == 2) {
            if (c != ':') return 0;
        } else if (!IsDigitChar(c) && !IsAsciiLetter(c)) {
            return 0;
        }
    }
    return 1;
}

// Writes two lowercase hex characters per byte and stops at the first zero byte. No terminator is
// written, so the caller must terminate out.
void HexEncode(std::string bytes, char* out) {
    static const char kDigits[] = "0123456789abcdef";
    size_t o = 0;
    for (char c : bytes) {
        if (c == '\0') break;
        const auto b = static_cast<unsigned char>(c);
        out[o++] = kDigits[b >> 4];
        out[o++] = kDigits[b & 15];
    }
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 0;
}

}  // namespace

void HexDecode(std::string text, char* out) {
    // Pairs are read from the start, and an odd final character is ignored. For example, "4A"
    // writes the byte 0x4A at out[0].
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        out[i / 2] = static_cast<char>((HexValue(text[i]) * 16 + HexValue(text[i + 1])) % 256);
    }
}

namespace {

uint32_t* FlagWord(int32_t* flags, uint32_t index) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(flags) + (index & ~3u));
}

}  // namespace

// Index 5 reads bit 1 of the word at byte offset 4; SetFlag and ClearFlag return the word number,
// here 1.
bool TestFlag(int32_t* flags, uint32_t* index) { return (*FlagWord(flags, *index) >> (*index % 4)) & 1u; }

uint32_t SetFlag(int32_t* flags, uint32_t* index) {
    *FlagWord(flags, *index) |= 1u << (*index % 4);
    return *index / 4;
}

uint32_t ClearFlag(int32_t* flags, uint32_t* index) {
    *FlagWord(flags, *index) &= ~(1u << (*index % 4));
    return *index / 4;
}

void ZeroBlock128(void* block) { std::memset(block, 0, 128); }

std::string GetFileName(std::string path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetResourcesDir(const std::wstring& path) {
    CSFStreamConvert convert(path.c_str(), 65001);
    std::string text = convert.GetMultiByteString();
    const size_t slash = text.rfind('/');
    // With no slash the result is just "Resources", relative to the working directory.
    text = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
    return text + "Resources";
}

std::wstring GetResourcesDirW(const std::wstring& path) {
    CSFStreamConvert convert(GetResourcesDir(path).c_str(), 65001);
    return convert.GetWideString();
}

DateCheck IsValidDate(const uint16_t systemTime[4]) {
    const int year = systemTime[0];
    const int month = systemTime[1];
    const int day = systemTime[3];
    const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
    // A zero year, month or day, or a month over 12, is invalid, but leap is still reported for
    // the year.
    if (year == 0 || month == 0 || day == 0 || month > 12) return {false, leap};
    int last = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11) last = 30;
    // 1900 is not a leap year (it divides by 100 but not by 400), so its February has 28 days;
    // 2000 has 29.
    if (month == 2) last = leap ? 29 : 28;
    return {day <= last, leap};
}
