// Text conversion between UTF-8 (the devices' JSON) and the host's "ANSI" code page.
// The host's 8-bit code page is UTF-8 on this platform, so a conversion goes through wide
// text and back: valid text comes out unchanged, an invalid byte becomes U+FFFD, and byte
// limits count UTF-8 bytes. A limited target never receives part of a character.
#pragma once

#include <cstdint>
#include <string>

// Converts the whole text (up to its terminator) into at most targetSize - 1 bytes and always
// terminates; nothing is written for a null target or a size below 1.
void ConvertUtf8ToAnsi(const char* source, char* target, int32_t targetSize);
// Converts exactly sourceLength bytes into at most targetSize bytes, without a terminator.
void ConvertAnsiToUtf8(const char* source, int32_t sourceLength, char* target, int32_t targetSize);

// Both return the number of bytes written before the terminator; 0 at once for a null pointer
// or a size below 1. A text that does not fit keeps the characters that fit, the rest of the
// target is zeroed, and the result is targetSize - 1.
// The UTF-8 source is read up to its terminator: its length only has to be positive.
int32_t Utf8ToAnsiBuffer(const char* source, int32_t sourceLength, char* target, int32_t targetSize);
// Exactly sourceLength source bytes are converted.
int32_t AnsiToUtf8Buffer(const char* source, int32_t sourceLength, char* target, int32_t targetSize);

std::string Utf8ToAnsiString(const std::string& text);
std::string AnsiToUtf8String(const std::string& text);
int32_t Utf8StringToAnsiBuffer(const std::string& text, char* target, int32_t targetSize);

// Decodes UTF-8; every byte that does not start a valid, shortest-form sequence becomes U+FFFD.
std::wstring DecodeUtf8(const char* text, size_t length);
// Encodes wide text as UTF-8 into at most `capacity` bytes, whole characters only (a value that
// is no character becomes U+FFFD). Returns the bytes written; `complete` tells whether every
// character fitted.
size_t EncodeUtf8(const std::wstring& wide, char* target, size_t capacity, bool* complete);
