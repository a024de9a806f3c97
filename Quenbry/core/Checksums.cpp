/*
 * Computes the three checksums of the frame writer over a byte range and offers them by index
 * through ChecksumFunctions. A null pointer or a length of 0 or less yields the checksum of no
 * bytes, which is 0 for each of the three.
 */
#include "core/Checksums.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Each table entry is its index byte shifted through eight steps of the reflected
        // polynomial, computed at compile time.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t Crc32(const uint8_t* data, int32_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (int32_t i = 0; data && i < length; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t ByteSum8(const uint8_t* data, int32_t length) {
    uint8_t sum = 0;
    for (int32_t i = 0; data && i < length; ++i) sum = static_cast<uint8_t>(sum + data[i]);
    return sum;
}

uint32_t WordSum32(const uint8_t* data, int32_t length) {
    if (!data || length <= 0) return 0;
    uint32_t sum = 0;
    int32_t i = 0;
    for (; i + 4 <= length; i += 4) {
        sum += static_cast<uint32_t>(data[i]) | static_cast<uint32_t>(data[i + 1]) << 8 |
               static_cast<uint32_t>(data[i + 2]) << 16 | static_cast<uint32_t>(data[i + 3]) << 24;
    }
    uint32_t last = 0;
    // Example: bytes 01 02 03 04 05 give the word 0x04030201 plus a last word of 0x05, so the
    // result is 0x04030206.
    for (int32_t k = 0; i + k < length; ++k) last |= static_cast<uint32_t>(data[i + k]) << (8 * k);
    return sum + last;
}

const ChecksumFunction ChecksumFunctions[3] = {Crc32, ByteSum8, WordSum32};

bool ParamConvertIsValid(const void* record) {
    if (!record) return false;
    uint32_t size = 0;
    // memcpy reads the size without assuming that the record is aligned.
    std::memcpy(&size, record, sizeof(size));
    return size >= 4;
}
