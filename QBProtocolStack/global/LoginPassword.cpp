#include "global/LoginPassword.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>

#include <cstdint>

#include "MD5Text.h"
#include "core/ReqWordTable.h"

namespace {

std::string HexUpperDigest(const std::string& text) {
    char hex[33] = {};
    MD5HexUpper(text.data(), static_cast<uint32_t>(text.size()), hex);
    return hex;
}

}  // namespace

std::string EncodeBasicCredentials(const char* userName, const char* password) {
    const std::string plain = std::string(userName ? userName : "") + ":" + (password ? password : "");
    std::string encoded;
    CryptoPP::StringSource source(plain, true,
                                  new CryptoPP::Base64Encoder(new CryptoPP::StringSink(encoded), false));
    return encoded;
}

bool MakeLoginPassword(const char* authorityType, const char* userName, const char* password, const char* realm,
                       const char* random, std::string& out) {
    if (!userName || !password) return false;
    const char* type = authorityType ? authorityType : "";
    if (*type == '\0' || EqualsIgnoringAsciiCase(type, "Default")) {
        const std::string user(userName);
        const std::string ha1 = HexUpperDigest(user + ":" + (realm ? realm : "") + ":" + password);
        out = HexUpperDigest(user + ":" + (random ? random : "") + ":" + ha1);
        return true;
    }
    if (EqualsIgnoringAsciiCase(type, "OldDigest")) {
        char digest[9] = {};
        MD5OldDigest(digest, password);
        out = digest;
        return true;
    }
    if (EqualsIgnoringAsciiCase(type, "Basic")) {
        out = EncodeBasicCredentials(userName, password);
        return true;
    }
    return false;
}
