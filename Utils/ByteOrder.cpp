/*
 * Moves integers and packed fields between byte arrays and values. The fixed little-endian helpers
 * are the little-endian cases of the order-parameter functions, and the packed time converters use
 * ReadU32LE and WriteU32LE around a table of field positions.
 */
#include "ByteOrder.h"

namespace {

// One field of the packed time: its bit offset in the wire word, its bit offset in the field word,
// and its width as a mask.
struct PackedField {
    int wireShift;
    int fieldShift;
    uint32_t mask;
};

// year, month, day, hour, minute, second
constexpr PackedField kPackedFields[6] = {
    {26, 0, 0x3F}, {22, 6, 0x0F}, {17, 10, 0x1F}, {12, 15, 0x1F}, {6, 20, 0x3F}, {0, 26, 0x3F},
};

}  // namespace

uint32_t ReadU32LE(const uint8_t* source, uint32_t* value) {
    *value = uint32_t(source[0]) | uint32_t(source[1]) << 8 | uint32_t(source[2]) << 16 | uint32_t(source[3]) << 24;
    return *value;
}

void WriteU32LE(const uint32_t* value, uint8_t* target) { WriteU32Order(*value, target, 1); }

uint16_t ReadU16LE(const uint8_t* source, uint16_t* value) {
    *value = uint16_t(source[0] | source[1] << 8);
    return *value;
}

uint32_t ReadU16LE(const uint8_t* source, uint32_t* value) {
    *value = uint32_t(source[0]) | uint32_t(source[1]) << 8;
    return *value;
}

void WriteU16LE(const uint16_t* value, uint8_t* target) { WriteU16Order(*value, target, 1); }

void WriteU16LE(const uint32_t* value, uint8_t* target) { WriteU16Order(uint16_t(*value), target, 1); }

uint32_t ReadU32Order(const uint8_t* s, int32_t littleEndian) {
    if (littleEndian) return uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24;
    return uint32_t(s[3]) | uint32_t(s[2]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[0]) << 24;
}

void WriteU32Order(uint32_t value, uint8_t* target, int32_t littleEndian) {
    // Byte i of the value (bits 8i and up) goes to index i or 3-i, so 0x11223344 written
    // big-endian is 11 22 33 44.
    for (int i = 0; i < 4; ++i) target[littleEndian ? i : 3 - i] = uint8_t(value >> (8 * i));
}

uint16_t ReadU16Order(const uint8_t* s, int32_t littleEndian) {
    return littleEndian ? uint16_t(s[0] | s[1] << 8) : uint16_t(s[1] | s[0] << 8);
}

void WriteU16Order(uint16_t value, uint8_t* target, int32_t littleEndian) {
    target[littleEndian ? 0 : 1] = uint8_t(value);
    target[littleEndian ? 1 : 0] = uint8_t(value >> 8);
}

void ReadPackedTime(const uint8_t* source, uint32_t* bitFields) {
    uint32_t wire = 0;
    ReadU32LE(source, &wire);
    uint32_t result = 0;
    // Example: the second, wire bits 0-5, moves to bits 26-31, and the year, wire bits 26-31,
    // moves to bits 0-5; the six masks cover all 32 bits, so a read followed by a write gives back
    // the same word.
    for (const PackedField& f : kPackedFields) result |= ((wire >> f.wireShift) & f.mask) << f.fieldShift;
    *bitFields = result;
}

void WritePackedTime(const uint32_t* bitFields, uint8_t* target) {
    uint32_t wire = 0;
    for (const PackedField& f : kPackedFields) wire |= ((*bitFields >> f.fieldShift) & f.mask) << f.wireShift;
    WriteU32LE(&wire, target);
}

void MirrorByteFields422(const uint8_t* source, uint8_t* target) {
    const uint8_t s = *source;
    *target = uint8_t((s >> 6) | ((s >> 4) & 0x03) << 2 | (s & 0x0F) << 4);
}

void MirrorByteFields224(const uint8_t* source, uint8_t* target) {
    const uint8_t s = *source;
    *target = uint8_t((s >> 4) | ((s >> 2) & 0x03) << 4 | (s & 0x03) << 6);
}
