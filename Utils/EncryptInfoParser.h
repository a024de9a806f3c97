// The device's encryption information ("Security.getEncryptInfo"): its RSA public key text
// and the cipher names it offers, and how they are read.
#pragma once

#include <cstdint>
#include <string>

// As read from the answer: fixed-size texts, zero-terminated.
struct EncryptInfoRecord {
    char asymmetric[32];   // read and kept; nothing uses it
    char pub[1024];        // "<label>:<modulus hex>,<label>:<exponent hex>"
    char cipher[10][32];   // up to ten offered cipher names
};
static_assert(sizeof(EncryptInfoRecord) == 32 + 1024 + 10 * 32);

// What a wrap needs of the information.
struct MultiSecKeyInfo {
    std::string modulus;   // hexadecimal text
    std::string exponent;  // hexadecimal text
    int32_t cipherMask = 0;
};

class CEncryptInfoParser {
public:
    // 0 and the key texts and mask, or -1 when the key text has not the form of two
    // comma-separated items of a label, a colon and a number.
    static int32_t Parse(const EncryptInfoRecord& record, std::string& modulus, std::string& exponent,
                         int32_t& cipherMask);
    // The bits of the offered names (4 "ROAE", 2 "RPAC", 1 "AES", letter case ignored). A name
    // offered twice sets its bit once: it never turns into another cipher's bit.
    static int32_t CipherMask(const EncryptInfoRecord& record);
};
