// The 7-byte ADTS header put in front of each raw AAC frame (no CRC).
#pragma once

#include <cstdint>

namespace aac {

constexpr uint32_t kAdtsHeaderBytes = 7;

// The sampling-frequency index of a rate, or -1 for a rate ADTS cannot name.
int32_t AdtsFrequencyIndex(uint32_t sampleRate);

// Writes the header for a frame of payloadBytes after it; false when the frame is too long for
// the 13-bit length field or an argument is out of range.
bool WriteAdtsHeader(uint8_t* out, bool mpeg2, uint32_t objectType, uint32_t sampleRate,
                     uint32_t channels, uint32_t payloadBytes);

}  // namespace aac
