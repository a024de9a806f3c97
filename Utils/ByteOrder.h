// Integers in a given byte order, the packed date-time word and mirrored byte fields.
// None of these checks its pointers; all read and write at any alignment.
#pragma once

#include <cstdint>

uint32_t ReadU32LE(const uint8_t* source, uint32_t* value);
void WriteU32LE(const uint32_t* value, uint8_t* target);
uint16_t ReadU16LE(const uint8_t* source, uint16_t* value);
// Stores the 16-bit value into a 32-bit one, upper half 0.
uint32_t ReadU16LE(const uint8_t* source, uint32_t* value);
void WriteU16LE(const uint16_t* value, uint8_t* target);
// Writes the low half of the 32-bit value.
void WriteU16LE(const uint32_t* value, uint8_t* target);

// Little-endian when littleEndian is non-zero, big-endian when it is 0.
uint32_t ReadU32Order(const uint8_t* source, int32_t littleEndian);
void WriteU32Order(uint32_t value, uint8_t* target, int32_t littleEndian);
uint16_t ReadU16Order(const uint8_t* source, int32_t littleEndian);
void WriteU16Order(uint16_t value, uint8_t* target, int32_t littleEndian);

// The wire word packs, from the top bit: year 6 bits, month 4, day 5, hour 5, minute 6, second 6.
// The bit-field word holds them in the opposite order from bit 0: year in bits 0-5, month 6-9,
// day 10-14, hour 15-19, minute 20-25, second 26-31. Fields are moved, never checked.
void ReadPackedTime(const uint8_t* source, uint32_t* bitFields);
void WritePackedTime(const uint32_t* bitFields, uint8_t* target);

// Fields of 4, 2 and 2 bits (from bit 0) written mirrored: the top two bits become bits 0-1,
// the next two bits 2-3, the low four bits 4-7.
void MirrorByteFields422(const uint8_t* source, uint8_t* target);
// The inverse: fields of 2, 2 and 4 bits become 4, 2 and 2.
void MirrorByteFields224(const uint8_t* source, uint8_t* target);
