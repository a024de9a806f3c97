// The audio values a talk runs with, as they follow from the device's stored talk format, and
// the rule for where a talk's audio may be sent.
#pragma once

#include <cstdint>
#include <string>

#include "TalkRecords.h"

struct TalkAudioSettings {
    int32_t audioType = -1;     // the play library's audio kind; -1 until a format was read
    int32_t sampleRate = 8000;
    int32_t bitsPerSample = 16;
    uint32_t blockLength = 640; // bytes of one captured block
};

// The settings for a device's audio format: the encode types talk knows set the audio type,
// rate and bits from the format; any other keeps `previous`'s. The block length follows from
// rate and bits (3840 bytes at 48 kHz).
TalkAudioSettings TalkAudioSettingsFor(const TalkAudioFormat& format, const TalkAudioSettings& previous);

// The play-library render mode for the module's audio render: 2 for the coded kinds, else 1.
int32_t TalkRenderMode(const TalkAudioSettings& settings);

// True when `address` (numeric, from the device's notification) names the device's own address
// or the one the host allowed; texts that are no IPv4 address must match exactly.
bool TalkMediaAddressAllowed(const std::string& address, const std::string& deviceAddress,
                             const std::string& allowedAddress);
