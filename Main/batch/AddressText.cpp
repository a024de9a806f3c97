/*
 * Tests and converts IPv4 and IPv6 address text. IPv6 parsing goes through inet_pton, the strict
 * IPv4 parser through ParseIPv4, and the looser IPv4 tests through sscanf in ScanIPv4. Each parser
 * and test first rejects a null text, or one longer than 255 bytes, through Fits. FormatIPv6Text
 * turns bytes back into text, writing a prefix length taken from a mask.
 */
#include "batch/AddressText.h"

#include "app/TextUtils.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxText = 255;

// strnlen reads at most 256 bytes, so an unterminated or huge buffer stops there; exactly 255
// bytes still fits.
bool Fits(const char* text) { return text && strnlen(text, kMaxText + 1) <= kMaxText; }

// The dotted numbers as sscanf reads them; count is how many it read.
bool ScanIPv4(const char* text, int numbers[4]) {
    if (!Fits(text)) return false;
    char after = 0;
    const int count = std::sscanf(text, "%3d.%3d.%3d.%3d%c", &numbers[0], &numbers[1], &numbers[2], &numbers[3], &after);
    if (count != 4) return false;
    for (int i = 0; i < 4; ++i) {
        if (numbers[i] < 0 || numbers[i] > 255) return false;
    }
    return true;
}

}  // namespace

bool IsHexDigitChar(int c) { return HexDigitValue(c) >= 0; }
bool IsDecimalDigitChar(int c) { return IsDigitChar(c); }
int DecimalDigitValue(int c) { return IsDigitChar(c) ? c - '0' : -1; }

int HexDigitValue(int c) {
    if (IsDigitChar(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsV4MappedV6(const uint8_t address[16]) {
    for (int i = 0; i < 10; ++i) {
        if (address[i] != 0) return false;
    }
    return address[10] == 0xFF && address[11] == 0xFF;
}

bool GetV4FromMappedV6(const uint8_t address[16], uint32_t* v4) {
    if (!IsV4MappedV6(address)) return false;
    // Copies the bytes unchanged, so *v4 holds them in network order rather than as a host
    // integer.
    std::memcpy(v4, address + 12, 4);
    return true;
}

bool ParseIPv4Text(const char* text, uint8_t out[4]) {
    if (!Fits(text)) return false;
    const std::optional<uint32_t> address = ParseIPv4(text);
    if (!address) return false;
    // Takes the top byte first: 0x0A000001 becomes 10, 0, 0, 1.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(*address >> (24 - 8 * i));
    return true;
}

bool IsIPv4Text(const char* text) {
    uint8_t bytes[4];
    return ParseIPv4Text(text, bytes);
}

bool ParseIPv6Text(const char* text, uint8_t out[16]) {
    if (!Fits(text)) return false;
    uint8_t bytes[16];
    if (inet_pton(AF_INET6, text, bytes) != 1) return false;
    std::memcpy(out, bytes, 16);
    if (IsV4MappedV6(bytes)) std::memcpy(out, bytes + 12, 4);
    return true;
}

bool IsIPv6Text(const char* text) {
    uint8_t bytes[16];
    return ParseIPv6Text(text, bytes);
}

bool ParseIPv6Prefix(const char* text, uint8_t out[16], uint8_t mask[16]) {
    if (!Fits(text)) return false;
    std::string address = text;
    int bits = 128;
    const size_t slash = address.find('/');
    if (slash != std::string::npos) {
        const std::string number = address.substr(slash + 1);
        // The length must be one to three characters, all digits: "/64" passes, while "/", "/0064"
        // and "/6a" fail.
        if (number.empty() || number.size() > 3) return false;
        bits = 0;
        for (char c : number) {
            if (!IsDigitChar(c)) return false;
            bits = bits * 10 + (c - '0');
        }
        if (bits > 128) return false;
        address.resize(slash);
    }
    for (char& c : address) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '.') return false;  // no IPv4 tail in a prefix
    }
    uint8_t bytes[16];
    if (inet_pton(AF_INET6, address.c_str(), bytes) != 1) return false;
    std::memcpy(out, bytes, 16);
    if (mask) {
        for (int i = 0; i < 16; ++i) {
            const int left = bits - 8 * i;
            // Each byte takes min(8, bits left) leading ones. For /20, bytes 0 and 1 are 0xFF,
            // byte 2 (4 bits left) is 0xF0, and the rest are 0.
            mask[i] = left >= 8 ? 0xFF : left <= 0 ? 0 : static_cast<uint8_t>(0xFF << (8 - left));
        }
    }
    return true;
}

bool FormatIPv6Text(const uint8_t address[16], const uint8_t mask[16], char* out, size_t size) {
    std::string groups[8];
    for (int i = 0; i < 8; ++i) {
        char group[5];
        // Each group is four digits with leading zeros, so bytes 0x0D 0xB8 give "0db8".
        std::snprintf(group, sizeof group, "%02x%02x", address[2 * i], address[2 * i + 1]);
        groups[i] = group;
    }
    // The first run of zero groups becomes "::".
    int first = -1;
    int end = -1;  // one past the run
    for (int i = 0; i < 8; ++i) {
        if (groups[i] == "0000") {
            first = i;
            end = i + 1;
            while (end < 8 && groups[end] == "0000") ++end;
            break;
        }
    }
    std::string text;
    for (int i = 0; i < 8; ++i) {
        // Writes the run as "::" at the start, or otherwise as ":" after the previous group's own
        // colon, then jumps past it. Groups 2001, six zero groups, 0001 yield "2001::0001"; a lone
        // zero group is shortened too.
        if (i == first) {
            text += i == 0 ? "::" : ":";
            i = end - 1;
            continue;
        }
        text += groups[i];
        if (i < 7) text += ':';
    }
    if (mask) {
        // The number of leading one bits.
        int bits = 0;
        // Counts whole 0xFF bytes and stops inside the first partial byte, so FF FF F0 00 gives
        // 8+8+4 = 20.
        for (int i = 0; i < 16 && mask[i] != 0; ++i) {
            uint8_t byte = mask[i];
            while (byte & 0x80) {
                ++bits;
                byte = static_cast<uint8_t>(byte << 1);
            }
            if (mask[i] != 0xFF) break;
        }
        text += '/';
        text += std::to_string(bits);
    }
    // Nothing is written unless the whole text and its terminator fit.
    if (!out || text.size() + 1 > size) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool IsIPv4AddressText(const char* text) {
    int numbers[4];
    return ScanIPv4(text, numbers);
}

bool IsIPv4HostText(const char* text) {
    int numbers[4];
    return ScanIPv4(text, numbers) && numbers[3] >= 1 && numbers[3] <= 254;
}
