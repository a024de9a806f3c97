/*
 * Encrypts bytes under an RSA public key given as hexadecimal modulus and exponent texts, using
 * Crypto++. Encrypt first checks that both texts are hexadecimal, then builds and validates the
 * key. It then encrypts the input in pieces with OAEP-SHA1 or PKCS #1 v1.5 and hex-encodes the
 * joined cipher blocks. A Crypto++ exception or failed allocation empties the output and returns
 * false.
 */
#include "RsaKeyWrap.h"

#include <cryptopp/hex.h>
#include <cryptopp/integer.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

namespace {

bool IsHexNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// The Integer parser takes a trailing "h" as the mark of hexadecimal digits.
CryptoPP::Integer HexInteger(const std::string& text) { return CryptoPP::Integer((text + "h").c_str()); }

template <class Encryptor>
bool EncryptPieces(const CryptoPP::RSA::PublicKey& key, const std::string& bytes, std::string& hexOut) {
    Encryptor encryptor(key);
    // For a 2048-bit modulus, PKCS #1 v1.5 takes up to 245 plain bytes per block and OAEP-SHA1
    // takes up to 214. Each block gives 256 cipher bytes.
    const size_t maxPlain = encryptor.FixedMaxPlaintextLength();
    const size_t cipherLength = encryptor.FixedCiphertextLength();
    // A zero here means the modulus is too small for any plain text under the chosen padding.
    if (maxPlain == 0 || cipherLength == 0) return false;
    // The padding's randomness comes from the operating system's generator.
    CryptoPP::AutoSeededRandomPool rng;
    std::string cipher;
    CryptoPP::SecByteBlock block(cipherLength);
    // An empty input produces no blocks, an empty hex output and true.
    for (size_t at = 0; at < bytes.size(); at += maxPlain) {
        const size_t piece = std::min(maxPlain, bytes.size() - at);
        encryptor.Encrypt(rng, reinterpret_cast<const CryptoPP::byte*>(bytes.data() + at), piece, block);
        cipher.append(reinterpret_cast<const char*>(block.data()), cipherLength);
    }
    hexOut.clear();
    // The true argument selects upper-case digits, and the encoder takes ownership of the sink it
    // is given.
    CryptoPP::HexEncoder encoder(new CryptoPP::StringSink(hexOut), true);
    encoder.Put(reinterpret_cast<const CryptoPP::byte*>(cipher.data()), cipher.size());
    encoder.MessageEnd();
    return true;
}

}  // namespace

CRsaKeyWrap::CRsaKeyWrap(std::string modulusHex, std::string exponentHex, int32_t oaep)
    : m_modulusHex(std::move(modulusHex)), m_exponentHex(std::move(exponentHex)), m_oaep(oaep) {}

bool CRsaKeyWrap::Encrypt(const std::string& bytes, std::string& hexOut) const {
    hexOut.clear();
    if (!IsHexNumber(m_modulusHex) || !IsHexNumber(m_exponentHex)) return false;
    try {
        CryptoPP::RSA::PublicKey key;
        key.Initialize(HexInteger(m_modulusHex), HexInteger(m_exponentHex));
        // The key comes from the device: refuse an even modulus, an exponent outside (1, n)
        // and the like rather than encrypt under nonsense.
        CryptoPP::AutoSeededRandomPool rng;
        // Level 1 runs the library's basic checks on the key before it is used.
        if (!key.Validate(rng, 1)) return false;
        if (m_oaep != 0) return EncryptPieces<CryptoPP::RSAES_OAEP_SHA_Encryptor>(key, bytes, hexOut);
        return EncryptPieces<CryptoPP::RSAES_PKCS1v15_Encryptor>(key, bytes, hexOut);
    } catch (const CryptoPP::Exception&) {
        hexOut.clear();
        return false;
    } catch (const std::bad_alloc&) {
        hexOut.clear();
        return false;
    }
}
