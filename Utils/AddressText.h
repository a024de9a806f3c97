// IPv4 and IPv6 address texts and the hardware address of a local network adapter.
#pragma once

#include <cstdint>

// "a.b.c.d" of the four bytes in order; null when the buffer is null or under 16 bytes.
char* IpToString(const uint8_t address[4], char* buffer, const uint32_t* bufferSize);
// The lowest byte of the word is the first number.
char* Ipv4ToText(uint32_t address, char* buffer, uint32_t bufferSize);
uint32_t TextToIpv4(const char* text);

// Reads an IPv6 text, with an optional "/prefix" into the mask. False for an invalid text.
bool ParseIpv6Text(const char* text, uint8_t address[16], uint8_t mask[16]);
// Four lower-case digits per group, the first run of two or more zero groups as "::", and
// "/prefix" when a mask is given. False (buffer cleared) when the text does not fit.
bool FormatIpv6Text(const uint8_t address[16], const uint8_t mask[16], char* buffer, uint32_t bufferSize);

// The hardware address of the first network adapter, or of the adapter holding `ipv4` when it
// is given. 0, or -1 when no adapter matches or the adapters cannot be listed.
int32_t GetAdapterMac(uint8_t mac[6], const char* ipv4);
