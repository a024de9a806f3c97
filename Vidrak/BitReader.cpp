/*
 * LoadByte fetches payload bytes and drops each 03 that follows two zero bytes. Bits shifts bits
 * out of the current byte, and UE and SE build Exp-Golomb codes on top of Bits. The constructor
 * locates the stop bit once, so MoreRbspData only compares it with the current position.
 */
#include "BitReader.h"

namespace vidrak {

// The stop bit is the lowest set bit of the last non-zero byte. Example: a 4-byte payload ending
// in 0x80 gives ctz 7 and position 3*8+0 = 24. An all-zero payload leaves 0.
BitReader::BitReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {
    size_t last = size;
    while (last > 0 && data[last - 1] == 0) --last;
    if (last > 0) {
        uint8_t byte = data[last - 1];
        int lowest = __builtin_ctz(byte);
        m_stopBit = (last - 1) * 8 + size_t(7 - lowest);
    }
}

bool BitReader::LoadByte() {
    while (m_next < m_size) {
        uint8_t byte = m_data[m_next++];
        if (m_zeros >= 2 && byte == 3) {
            // Resetting the zero count keeps the 03 in 00 00 03 03 from being dropped as well.
            m_zeros = 0;
            ++m_escapes;
            continue;
        }
        m_zeros = byte == 0 ? m_zeros + 1 : 0;
        m_byte = byte;
        m_bitsLeft = 8;
        return true;
    }
    m_overrun = true;
    return false;
}

uint32_t BitReader::Bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        if (m_bitsLeft == 0 && !LoadByte()) {
            value <<= 1;
            continue;
        }
        --m_bitsLeft;
        ++m_bitsRead;
        value = value << 1 | ((m_byte >> m_bitsLeft) & 1u);
    }
    return value;
}

uint32_t BitReader::UE() {
    int zeros = 0;
    while (!Bits(1)) {
        if (m_overrun || ++zeros > 31) {
            m_overrun = true;  // longer codes do not fit 32 bits: the unit is not well formed
            return 0;
        }
    }
    if (zeros == 0) return 0;
    // Example: bits 00111 give zeros = 2, then Bits(2) = 3, so 4 - 1 + 3 = 6.
    return uint32_t((uint64_t(1) << zeros) - 1 + Bits(zeros));
}

int32_t BitReader::SE() {
    uint32_t k = UE();
    // Odd codes map to positive values and even codes to negative ones: 1 → 1, 2 → -1, 3 → 2.
    return (k & 1u) ? int32_t((uint64_t(k) + 1) / 2) : -int32_t(k / 2);
}

bool BitReader::MoreRbspData() const {
    if (m_overrun || m_stopBit == 0) return false;
    size_t position = m_bitsLeft > 0 ? (m_next - 1) * 8 + size_t(8 - m_bitsLeft) : m_next * 8;
    return position < m_stopBit;
}

}  // namespace vidrak
