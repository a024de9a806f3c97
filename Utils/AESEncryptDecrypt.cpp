/*
 * Encrypts a request body and decrypts the answer. Encrypt picks a cipher mode from m_cipherMask
 * and draws a random seed whose decimal text is the 16-byte AES key. It then encrypts and
 * Base64-encodes the body and wraps the key text with the given RSA modulus and exponent into the
 * salt. The seed and the CBC choice stay in the object, so Decrypt works only after an Encrypt on
 * the same object and uses the latest seed. Key texts are zeroed after each use, and the seed is
 * zeroed at destruction.
 */
#include "AESEncryptDecrypt.h"

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <cinttypes>
#include <cstdio>
#include <new>

#include "Base64Codec.h"
#include "RandomNumber.h"
#include "RsaKeyWrap.h"
#include "SdkLog.h"

namespace {

constexpr uint32_t kLogFailure = 0x90000000;
constexpr uint32_t kLogNoMemory = 0x90000002;
constexpr size_t kKeyLength = 16;
// The key is the decimal text of a random number of this many digits.
constexpr int32_t kKeyDigits = 16;

const CryptoPP::byte* Bytes(const std::string& text) { return reinterpret_cast<const CryptoPP::byte*>(text.data()); }

// Runs the text through an AES mode with zero padding. Never logs what it processes.
template <class Mode>
bool RunAes(Mode& mode, const std::string& in, std::string& out) {
    // Cleared first, so a failure never leaves part of an earlier result.
    out.clear();
    try {
        // With pumpAll true the whole input runs through at once. The source owns the filter and
        // the filter owns the sink, so both are freed with the source. Zero padding fills the last
        // block with zero bytes, so 20 plain bytes give 32 cipher bytes.
        CryptoPP::StringSource source(
            in, true,
            new CryptoPP::StreamTransformationFilter(mode, new CryptoPP::StringSink(out),
                                                     CryptoPP::StreamTransformationFilter::ZEROS_PADDING));
    } catch (const std::bad_alloc&) {
        SDK_LOG(kLogError, kLogNoMemory, "Failed to new StreamTransformationFilter");
        out.clear();
        return false;
    } catch (const CryptoPP::Exception&) {
        out.clear();
        return false;
    }
    return true;
}

template <class Ecb, class Cbc>
bool AesRun(const std::string& key, int32_t cbc, const std::string& in, std::string& out) {
    // Any key other than 16 bytes returns false and leaves out untouched.
    if (key.size() != kKeyLength) return false;
    if (cbc != 0) {
        // A nonzero cbc picks CBC with the fixed kMultiSecCbcIv; zero picks ECB, which takes no
        // IV.
        Cbc mode(Bytes(key), key.size(), reinterpret_cast<const CryptoPP::byte*>(kMultiSecCbcIv));
        return RunAes(mode, in, out);
    }
    Ecb mode(Bytes(key), key.size());
    return RunAes(mode, in, out);
}

}  // namespace

void WipeSecret(std::string& secret) {
    // Writes go through a volatile pointer, so the zeroing is not dropped as a dead store before
    // clear().
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
}

bool MultiSecModeFromMask(int32_t mask, MultiSecMode& mode) {
    // The bits are tried in this order, so a mask offering several ciphers gets ROAE before RPAC
    // before AES. With none of the three, mode is left unchanged and false is returned.
    if (mask & kMultiSecCipherRoae) {
        mode = {0, 1, "ROAE-128"};
    } else if (mask & kMultiSecCipherRpac) {
        mode = {1, 0, "RPAC-128"};
    } else if (mask & kMultiSecCipherAes) {
        mode = {0, 0, "AES-128"};
    } else {
        return false;
    }
    return true;
}

CAESEncryptDecrypt::~CAESEncryptDecrypt() {
    volatile int64_t* seed = &m_keySeed;
    *seed = 0;
}

std::string CAESEncryptDecrypt::GetKeyText(int64_t seed) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "%" PRId64, seed);
    // Takes exactly 16 bytes of the zeroed buffer. A seed of 1234 gives "1234" plus twelve zero
    // bytes, a 16-digit seed fills the key exactly, and a longer text keeps its first 16
    // characters.
    std::string key(text, kKeyLength);  // zero bytes after a shorter text, cut after a longer one
    // The buffer held the key text, so it is zeroed the same way before return.
    volatile char* p = text;
    for (size_t i = 0; i < sizeof text; ++i) p[i] = 0;
    return key;
}

bool CAESEncryptDecrypt::AesEncrypt(const std::string& key, int32_t cbc, const std::string& plain,
                                    std::string& cipher) {
    return AesRun<CryptoPP::ECB_Mode<CryptoPP::AES>::Encryption, CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption>(
        key, cbc, plain, cipher);
}

bool CAESEncryptDecrypt::AesDecrypt(const std::string& key, int32_t cbc, const std::string& cipher,
                                    std::string& plain) {
    return AesRun<CryptoPP::ECB_Mode<CryptoPP::AES>::Decryption, CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption>(
        key, cbc, cipher, plain);
}

bool CAESEncryptDecrypt::Encrypt(const std::string& plain, const std::string& modulusHex,
                                 const std::string& exponentHex, MultiSecParams& out) {
    // Reset first, so every false return leaves out empty.
    out = MultiSecParams{};
    if (modulusHex.empty() || exponentHex.empty()) return false;
    MultiSecMode mode{};
    if (!MultiSecModeFromMask(m_cipherMask, mode)) {
        SDK_LOG(kLogError, kLogFailure, "No offered cipher is known (mask %d)", m_cipherMask);
        return false;
    }
    m_cbc = mode.cbc;
    // A new key for every send: a key never serves two requests, and one request's key says
    // nothing about another's.
    m_keySeed = MakeRandomNumber(kKeyDigits);
    // A seed of 0 is refused, because Decrypt reads 0 as no key.
    if (m_keySeed == 0) {
        SDK_LOG(kLogError, kLogFailure, "No random key");
        return false;
    }
    std::string key = GetKeyText(m_keySeed);
    std::string cipher;
    if (!AesEncrypt(key, m_cbc, plain, cipher)) {
        WipeSecret(key);
        SDK_LOG(kLogError, kLogFailure, "AES encrypt fail");
        return false;
    }
    std::string content;
    if (!CBase64Codec::Encode(cipher, content)) {
        WipeSecret(key);
        SDK_LOG(kLogError, kLogFailure, "Base64 encode fail");
        return false;
    }
    std::string salt;
    // The key text itself is RSA-wrapped into salt, and it is wiped right after, whether or not
    // the wrap worked.
    const bool wrapped = CRsaKeyWrap(modulusHex, exponentHex, mode.oaep).Encrypt(key, salt);
    WipeSecret(key);
    if (!wrapped) {
        SDK_LOG(kLogError, kLogFailure, "RSA encrypt fail");
        return false;
    }
    out.salt = std::move(salt);
    out.cipher = mode.label;
    out.content = std::move(content);
    return true;
}

bool CAESEncryptDecrypt::Decrypt(const std::string& base64, std::string& plain) {
    plain.clear();
    if (base64.empty()) {
        SDK_LOG(kLogError, kLogFailure, "Data to decrypt is empty");
        return false;
    }
    std::string cipher;
    if (!CBase64Codec::Decode(base64, cipher)) {
        SDK_LOG(kLogError, kLogFailure, "Base64 decode fail");
        return false;
    }
    // 0 means no Encrypt has stored a seed.
    if (m_keySeed == 0) {
        SDK_LOG(kLogError, kLogFailure, "AES decrypt fail");
        return false;
    }
    // Rebuilds the key text from the stored seed, so only data encrypted with the latest Encrypt's
    // key decrypts correctly.
    std::string key = GetKeyText(m_keySeed);
    const bool done = AesDecrypt(key, m_cbc, cipher, plain);
    WipeSecret(key);
    if (!done) {
        SDK_LOG(kLogError, kLogFailure, "AES decrypt fail");
        return false;
    }
    return true;
}
