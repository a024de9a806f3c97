/*
 * Pins the three checksum functions to fixed results and checks that the ChecksumFunctions table
 * holds them at indexes 0, 1 and 2, then checks the size rule of ParamConvertIsValid.
 */
#include "core/Checksums.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Checksums, KnownValues) {
    const uint8_t six[] = {0x01, 0x00, 0x00, 0x00, 0x02, 0x03};
    EXPECT_EQ(WordSum32(six, 6), 0x00000303u);
    EXPECT_EQ(ByteSum8(six, 6), 6u);
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(Crc32(abc, 3), 0x352441C2u);
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc32(check, 9), 0xCBF43926u);
    const uint8_t wrap[] = {0xFF, 0xFF, 0x02};
    // 0xFF + 0xFF + 0x02 = 0x200, whose low byte is 0; a zero or negative length yields 0.
    EXPECT_EQ(ByteSum8(wrap, 3), 0x00u);
    EXPECT_EQ(ByteSum8(wrap, 0), 0u);
    EXPECT_EQ(ByteSum8(wrap, -1), 0u);
    EXPECT_EQ(ChecksumFunctions[0], &Crc32);
    EXPECT_EQ(ChecksumFunctions[1], &ByteSum8);
    EXPECT_EQ(ChecksumFunctions[2], &WordSum32);
}

TEST(Checksums, ParamConvertIsValidNeedsASizeOfFour) {
    uint32_t record[2] = {3, 0};
    EXPECT_FALSE(ParamConvertIsValid(record));
    record[0] = 4;
    EXPECT_TRUE(ParamConvertIsValid(record));
    record[0] = 0x80000000u;  // read unsigned
    EXPECT_TRUE(ParamConvertIsValid(record));
    EXPECT_FALSE(ParamConvertIsValid(nullptr));
}
