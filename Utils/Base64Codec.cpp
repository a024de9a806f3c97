/*
 * Wraps the Crypto++ Base64 filters: each call clears the output, then runs the whole input
 * through one coder into it.
 */
#include "Base64Codec.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>

#include <new>

#include "SdkLog.h"

namespace {

constexpr uint32_t kLogNoMemory = 0x90000002;

}  // namespace

bool CBase64Codec::Encode(const std::string& bytes, std::string& text) {
    text.clear();
    try {
        CryptoPP::StringSource source(
            bytes, true, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text), false));
    } catch (const std::bad_alloc&) {
        SDK_LOG(kLogError, kLogNoMemory, "Failed to new Base64Encoder");
        return false;
    }
    return true;
}

bool CBase64Codec::Decode(const std::string& text, std::string& bytes) {
    bytes.clear();
    try {
        CryptoPP::StringSource source(text, true,
                                      new CryptoPP::Base64Decoder(new CryptoPP::StringSink(bytes)));
    } catch (const std::bad_alloc&) {
        SDK_LOG(kLogError, kLogNoMemory, "Failed to new Base64Decoder");
        return false;
    }
    // An empty text, or one with no valid characters, decodes to no bytes and counts as a failure.
    return !bytes.empty();
}
