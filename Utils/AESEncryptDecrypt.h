// The encryptor of one secure ("system.multiSec") request: AES-128 of the request body under a
// key made for this send, the key itself RSA-encrypted with the device's public key.
#pragma once

#include <cstdint>
#include <string>

// The cipher names a device offers, as bits of the cipher mask.
enum MultiSecCipherBit : int32_t {
    kMultiSecCipherAes = 1,   // "AES": AES-128 ECB, key under RSA PKCS #1 v1.5
    kMultiSecCipherRpac = 2,  // "RPAC": AES-128 CBC, key under RSA PKCS #1 v1.5
    kMultiSecCipherRoae = 4,  // "ROAE": AES-128 ECB, key under RSA OAEP (SHA-1)
};

// The initialisation vector of the CBC mode ("RPAC-128"). It is part of the protocol, not a
// secret: the device decrypts our requests and encrypts its answers with the same 16 bytes, so
// both ends must carry this exact value (the device emulator in tests/peers/devsim does).
// The AES key is fresh for every send, so a fixed vector does not repeat a key/vector pair.
inline constexpr char kMultiSecCbcIv[] = "7302518496203751";
static_assert(sizeof(kMultiSecCbcIv) == 16 + 1);

// How a cipher mask is used: the first of ROAE, RPAC, AES that the mask holds.
struct MultiSecMode {
    int32_t cbc;        // 1 CBC, 0 ECB
    int32_t oaep;       // 1 OAEP, 0 PKCS #1 v1.5
    const char* label;  // "ROAE-128", "RPAC-128" or "AES-128"
};
// False when the mask holds none of the three bits: no cipher we can speak is offered.
bool MultiSecModeFromMask(int32_t mask, MultiSecMode& mode);

// The output of one encryption, as the secure request carries it.
struct MultiSecParams {
    std::string salt;     // upper-case hexadecimal of the RSA-encrypted key
    std::string cipher;   // the mode label
    std::string content;  // Base64 of the AES ciphertext
};

// Overwrites a secret (a key, a plain text) before its memory is given back, and empties it.
void WipeSecret(std::string& secret);

class CAESEncryptDecrypt {
public:
    CAESEncryptDecrypt() = default;
    explicit CAESEncryptDecrypt(int32_t cipherMask) : m_cipherMask(cipherMask) {}
    ~CAESEncryptDecrypt();
    CAESEncryptDecrypt(const CAESEncryptDecrypt&) = delete;
    CAESEncryptDecrypt& operator=(const CAESEncryptDecrypt&) = delete;

    void SetCipherMask(int32_t mask) { m_cipherMask = mask; }

    // Encrypts the plain text under a new random key (from the operating system's generator)
    // that this encryptor keeps for the Decrypt of the same send's answer. False after a
    // failure (logged): empty key texts, no known cipher in the mask, no random key, AES, Base64
    // or RSA failure; `out` is then empty.
    bool Encrypt(const std::string& plain, const std::string& modulusHex, const std::string& exponentHex,
                 MultiSecParams& out);
    // Decrypts Base64 content with the key and mode of the last Encrypt. The zero padding is
    // kept. False after a failure (logged): empty text, no Base64, no key yet, not whole blocks.
    bool Decrypt(const std::string& base64, std::string& plain);

    // The 16 key bytes of a key seed: its signed decimal text, zero-filled or cut to 16 bytes.
    static std::string GetKeyText(int64_t seed);
    // AES-128 with zero padding (no block added to whole blocks), ECB or CBC with the fixed
    // vector; false when the input cannot be processed (a decryption of no whole blocks).
    static bool AesEncrypt(const std::string& key, int32_t cbc, const std::string& plain, std::string& cipher);
    static bool AesDecrypt(const std::string& key, int32_t cbc, const std::string& cipher, std::string& plain);

private:
    int64_t m_keySeed = 0;  // 0: no key made yet
    int32_t m_cbc = 0;
    int32_t m_cipherMask = 0;
};
