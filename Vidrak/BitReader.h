// Reads the bits of one NAL unit payload in place, most significant first, passing over the
// emulation-prevention bytes (00 00 03) as it goes. A read past the end gives zeros and marks the
// reader overrun; callers check that once per structure.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vidrak {

class BitReader {
public:
    BitReader(const uint8_t* data, size_t size);

    uint32_t Bits(int count);  // count <= 32
    bool Flag() { return Bits(1) != 0; }
    uint32_t UE();
    int32_t SE();

    bool Overrun() const { return m_overrun; }
    // Bits read from the unescaped payload.
    size_t BitsRead() const { return m_bitsRead; }
    // The same position counted in the payload as it was given, escape bytes included.
    size_t PayloadBitsRead() const { return m_bitsRead + 8 * m_escapes; }
    // Whether payload bits other than the stop bit and its trailing zeros remain.
    bool MoreRbspData() const;

private:
    bool LoadByte();

    const uint8_t* m_data;
    size_t m_size;
    size_t m_next = 0;  // index of the next payload byte
    int m_zeros = 0;    // zero bytes just before m_next
    uint8_t m_byte = 0;
    int m_bitsLeft = 0;
    size_t m_bitsRead = 0;
    size_t m_escapes = 0;
    bool m_overrun = false;
    size_t m_stopBit = 0;  // payload bit position of the stop bit, or 0 when there is none
};

}  // namespace vidrak
