/*
 * Maps a sample rate to its ADTS frequency index and packs the seven header bytes. These hold the
 * sync word, the version and no-CRC flags, the profile, the index, the channel count, the 13-bit
 * frame length spread over three bytes, and an all-ones buffer fullness.
 */
#include "aac/AdtsHeader.h"

#include <array>
#include <cstddef>

namespace aac {

int32_t AdtsFrequencyIndex(uint32_t sampleRate) {
    static constexpr std::array<uint32_t, 13> kRates = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                                        22050, 16000, 12000, 11025, 8000,  7350};
    for (size_t i = 0; i < kRates.size(); ++i)
        if (kRates[i] == sampleRate) return static_cast<int32_t>(i);
    return -1;
}

bool WriteAdtsHeader(uint8_t* out, bool mpeg2, uint32_t objectType, uint32_t sampleRate,
                     uint32_t channels, uint32_t payloadBytes) {
    const int32_t index = AdtsFrequencyIndex(sampleRate);
    const uint32_t frameLength = payloadBytes + kAdtsHeaderBytes;
    if (index < 0 || objectType < 1 || objectType > 4 || channels < 1 || channels > 7 || frameLength > 0x1FFF)
        return false;
    // Object type 2 (low complexity) becomes profile 1.
    const uint32_t profile = objectType - 1;
    const uint32_t fullness = 0x7FF;  // variable bit rate
    out[0] = 0xFF;
    out[1] = static_cast<uint8_t>(0xF0 | (mpeg2 ? 0x08 : 0x00) | 0x01);  // layer 0, no CRC
    out[2] = static_cast<uint8_t>((profile << 6) | (static_cast<uint32_t>(index) << 2) | ((channels >> 2) & 0x1));
    out[3] = static_cast<uint8_t>(((channels & 0x3) << 6) | ((frameLength >> 11) & 0x3));
    // A 300-byte payload gives a length of 307: byte 3 takes 0 from it, byte 4 takes 38, and byte
    // 5's top three bits take 3.
    out[4] = static_cast<uint8_t>((frameLength >> 3) & 0xFF);
    out[5] = static_cast<uint8_t>(((frameLength & 0x7) << 5) | ((fullness >> 6) & 0x1F));
    out[6] = static_cast<uint8_t>((fullness & 0x3F) << 2);  // one raw data block
    return true;
}

}  // namespace aac
