/*
 * Builds the password form for the second login stage from the authority type named in the
 * challenge, compared in lower case. The default type, or an empty one, hashes user, realm and
 * password to uppercase hex MD5 and then hashes again with the random value. "olddigest" uses
 * MD5OldDigest on the password alone, and "basic" sends Base64 of user:password. Any other type
 * gives nullopt.
 */
#include "LoginDigest.h"

#include "MD5Text.h"

#include <algorithm>
#include <cctype>

namespace ostrynet {

namespace {

std::string HexUpper(const std::string& text) {
    // 32 hex digits plus a terminator. Only the 32 digits are kept.
    char out[33];
    MD5HexUpper(text.data(), static_cast<uint32_t>(text.size()), out);
    return std::string(out, 32);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

// Encodes three bytes as four characters and pads the tail with '=', e.g. "ab" gives "YWI=" and
// "a" gives "YQ==".
std::string Base64Encode(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> LoginPasswordForm(const std::string& authority, const std::string& user,
                                             const std::string& password, const std::string& realm,
                                             const std::string& random) {
    const std::string kind = Lower(authority);
    if (kind.empty() || kind == "default") {
        const std::string ha1 = HexUpper(user + ":" + realm + ":" + password);
        return HexUpper(user + ":" + random + ":" + ha1);
    }
    if (kind == "olddigest") {
        // The buffer is zeroed, so the result ends at the first NUL it holds.
        char out[9] = {};
        MD5OldDigest(out, password.c_str());
        return std::string(out);
    }
    if (kind == "basic") return Base64Encode(user + ":" + password);
    return std::nullopt;
}

}  // namespace ostrynet
