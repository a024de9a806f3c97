/*
 * Turns CMD5 results into text: terminated hex digests, and the eight-character code in which each
 * character is the sum of two digest bytes modulo 62, picked from the alphabet.
 */
#include "MD5Text.h"

#include <cctype>
#include <cstring>

#include "MD5.h"

void MD5HexLower(const void* data, uint32_t length, char* target) {
    if (target == nullptr) return;
    CMD5 md5;
    md5.Update(data, length);
    md5.GetHexDigest(target);
    target[32] = '\0';
}

void MD5HexUpper(const void* data, uint32_t length, char* target) {
    if (target == nullptr) return;
    MD5HexLower(data, length, target);
    for (int i = 0; i < 32; ++i) target[i] = char(std::toupper(static_cast<unsigned char>(target[i])));
}

void MD5OldDigest(char* target, const char* text) {
    if (target == nullptr || text == nullptr) return;
    static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    CMD5 md5;
    md5.Update(text, uint32_t(std::strlen(text)));
    uint8_t digest[16];
    md5.GetDigest(digest);
    // Example: bytes 0xFF and 0xFF sum to 510, and 510 % 62 is 14, giving 'E'.
    for (int i = 0; i < 8; ++i) target[i] = kAlphabet[(digest[2 * i] + digest[2 * i + 1]) % 62];
    target[8] = '\0';
}
