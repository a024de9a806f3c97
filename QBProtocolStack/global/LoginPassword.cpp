/*
 * Builds the password texts of a login and of an account change from the device's authority type.
 * The default form is an upper-case hex MD5 of colon-joined texts, OldDigest uses the short
 * digest, and Basic is Base64. MakeLoginPassword builds on MakeAccountPassword and adds one more
 * digest round for the default form.
 */
#include "global/LoginPassword.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>

#include <cstdint>

#include "MD5Text.h"
#include "core/ReqWordTable.h"

namespace {

std::string HexUpperDigest(const std::string& text) {
    // Thirty-two hex digits plus the terminator fill the 33 bytes exactly.
    char hex[33] = {};
    MD5HexUpper(text.data(), static_cast<uint32_t>(text.size()), hex);
    return hex;
}

// An empty or missing type is the default form.
bool IsDefaultForm(const char* authorityType) {
    return !authorityType || *authorityType == '\0' || EqualsIgnoringAsciiCase(authorityType, "Default");
}

}  // namespace

std::string EncodeBasicCredentials(const char* userName, const char* password) {
    const std::string plain = std::string(userName ? userName : "") + ":" + (password ? password : "");
    std::string encoded;
    // The source takes ownership of the encoder chain it is given, and false turns off line
    // breaks; "a:b" becomes "YTpi".
    CryptoPP::StringSource source(plain, true,
                                  new CryptoPP::Base64Encoder(new CryptoPP::StringSink(encoded), false));
    return encoded;
}

bool MakeAccountPassword(const char* authorityType, const char* userName, const char* password, const char* realm,
                         std::string& out) {
    // A missing user name or password gives false with out untouched; a missing realm counts as
    // empty.
    if (!userName || !password) return false;
    if (IsDefaultForm(authorityType)) {
        // For user "u", realm "r" and password "p", this is the hex digest of "u:r:p".
        out = HexUpperDigest(std::string(userName) + ":" + (realm ? realm : "") + ":" + password);
        return true;
    }
    if (EqualsIgnoringAsciiCase(authorityType, "OldDigest")) {
        // Nine bytes hold the eight-character digest and its terminator.
        char digest[9] = {};
        MD5OldDigest(digest, password);
        out = digest;
        return true;
    }
    if (EqualsIgnoringAsciiCase(authorityType, "Basic")) {
        out = EncodeBasicCredentials(userName, password);
        return true;
    }
    // Any other authority type is refused, leaving out unchanged.
    return false;
}

bool MakeLoginPassword(const char* authorityType, const char* userName, const char* password, const char* realm,
                       const char* random, std::string& out) {
    // On false, out keeps what it held. The OldDigest and Basic forms go into the login as the
    // account form gives them.
    if (!MakeAccountPassword(authorityType, userName, password, realm, out)) return false;
    // The login's default form digests the account's digest once more with the challenge.
    if (IsDefaultForm(authorityType)) out = HexUpperDigest(std::string(userName) + ":" + (random ? random : "") + ":" + out);
    return true;
}
