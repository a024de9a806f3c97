// Checksums of the media frame writer's headers and data, and the size check of its copier.
#pragma once

#include <cstdint>

// CRC-32 of IEEE 802.3: reflected polynomial, initial value all ones, final inversion.
uint32_t Crc32(const uint8_t* data, int32_t length);
// The 8-bit sum of the bytes; 0 for a length of 0 or less.
uint32_t ByteSum8(const uint8_t* data, int32_t length);
// The sum modulo 2^32 of the little-endian 32-bit words; a last partial word is padded with
// zero high bytes.
uint32_t WordSum32(const uint8_t* data, int32_t length);

using ChecksumFunction = uint32_t (*)(const uint8_t* data, int32_t length);
// Crc32, ByteSum8, WordSum32, in this order.
extern const ChecksumFunction ChecksumFunctions[3];

// True when the record's first word, its size, is at least 4.
bool ParamConvertIsValid(const void* record);
