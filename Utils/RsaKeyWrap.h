// Encrypts the secure request's AES key with the device's RSA public key.
#pragma once

#include <cstdint>
#include <string>

class CRsaKeyWrap {
public:
    CRsaKeyWrap() = default;
    // The public key as hexadecimal texts (letters of either case); OAEP with SHA-1 when
    // `oaep` is non-zero, else PKCS #1 v1.5.
    CRsaKeyWrap(std::string modulusHex, std::string exponentHex, int32_t oaep);

    // The upper-case hexadecimal ciphertext of the bytes, one modulus-long block per piece of
    // at most the scheme's largest plain text. False when the key is no usable RSA public key
    // (not hexadecimal, too small for one byte of plain text, ...).
    bool Encrypt(const std::string& bytes, std::string& hexOut) const;

private:
    std::string m_modulusHex;
    std::string m_exponentHex;
    int32_t m_oaep = 0;
};
