// The text forms of MD5 that the login and user-management digests send.
#pragma once

#include <cstdint>

// 32 upper-case (lower-case) hex characters and a terminator into a target of 33 bytes.
// Null data counts as no data; nothing is written for a null target.
void MD5HexUpper(const void* data, uint32_t length, char* target);
void MD5HexLower(const void* data, uint32_t length, char* target);
// The eight-character code of the "OldDigest" login and a terminator, into a target of 9 bytes;
// nothing when either pointer is null.
void MD5OldDigest(char* target, const char* text);
