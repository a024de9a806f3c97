/*
 * Computes the arming password from the login context's authority type. The type is read with a
 * bounded length, compared either exactly or ignoring case, and selects one of three encodings.
 * Any other type returns false and leaves out unchanged.
 */
#include "alarm/ArmingPasswordDigest.h"

#include <cstdint>
#include <cstring>

#include "MD5Text.h"
#include "core/ReqWordTable.h"
#include "global/LoginPassword.h"

namespace {

std::string HexUpper(const std::string& text) {
    // 33 bytes hold the 32 hex digits of an MD5 plus the terminator.
    char hex[33] = {};
    MD5HexUpper(text.data(), static_cast<uint32_t>(text.size()), hex);
    return hex;
}

// The context's texts may fill their arrays without a terminator.
std::string Bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

bool ArmingPasswordDigest(const char* password, const char* userName, const LoginDigestContext& context,
                          bool exactCase, std::string& out) {
    const std::string type = Bounded(context.encryption, sizeof context.encryption);
    // A null user name or password becomes empty, so a digest is still formed.
    const std::string user = userName ? userName : "";
    const std::string secret = password ? password : "";
    const auto is = [&](const char* word) {
        return exactCase ? type == word : EqualsIgnoringAsciiCase(type.c_str(), word);
    };
    if (type.empty() || is("Default")) {
        // The inner 32-character upper-case hex string is itself hashed, so the result is again 32
        // hex digits.
        out = HexUpper(HexUpper(user + ":" + Bounded(context.realm, sizeof context.realm) + ":" + secret));
        return true;
    }
    if (is("OldDigest")) {
        char code[9] = {};
        MD5OldDigest(code, secret.c_str());
        // All eight bytes of the code are hashed, not just the bytes up to a terminator.
        out = HexUpper(std::string(code, 8));
        return true;
    }
    if (is("Basic")) {
        out = EncodeBasicCredentials(user.c_str(), secret.c_str());
        return true;
    }
    return false;
}
