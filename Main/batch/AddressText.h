// IPv4 and IPv6 address texts: tests, parsers and the IPv6 text form. Texts longer than 255
// bytes are not addresses.
#pragma once

#include <cstddef>
#include <cstdint>

bool IsHexDigitChar(int c);
bool IsDecimalDigitChar(int c);
// The digit's value, or -1.
int DecimalDigitValue(int c);
int HexDigitValue(int c);

// ::ffff:a.b.c.d
bool IsV4MappedV6(const uint8_t address[16]);
// The last four bytes, as they lie in memory; false for an address that is not mapped.
bool GetV4FromMappedV6(const uint8_t address[16], uint32_t* v4);

// Exactly four groups of decimal digits (at most three each) separated by single dots, each
// at most 255; the bytes in text order.
bool ParseIPv4Text(const char* text, uint8_t out[4]);
bool IsIPv4Text(const char* text);

// Hexadecimal groups separated by ':', at most one "::", an optional dotted IPv4 tail. A
// mapped IPv4 address also gets its four IPv4 bytes copied to the first four.
bool ParseIPv6Text(const char* text, uint8_t out[16]);
bool IsIPv6Text(const char* text);
// The same without an IPv4 tail, letter case ignored, with an optional "/n" (n at most 128)
// that sets mask (when given) to n leading one bits; without it the mask is all ones.
bool ParseIPv6Prefix(const char* text, uint8_t out[16], uint8_t mask[16]);
// Eight groups of four lower-case digits, "/n" for a mask, the first run of zero groups
// shortened to "::". False when it does not fit size bytes with its terminator.
bool FormatIPv6Text(const uint8_t address[16], const uint8_t mask[16], char* out, size_t size);

// sscanf's reading of four dotted numbers each 0 to 255 with nothing after them.
bool IsIPv4AddressText(const char* text);
// The same with the fourth number 1 to 254.
bool IsIPv4HostText(const char* text);
