/*
 * Turns a device's stored talk format into the settings a talk runs with, and checks whether an
 * address from a device's notification matches the device's address or the allowed one.
 */
#include "modules/talk/TalkAudioSettings.h"

#include <arpa/inet.h>

namespace {

// The audio type of each encode type talk knows; -2 for the others.
int32_t AudioTypeOf(const TalkAudioFormat& format) {
    // Only the encode types listed here give a type; any other returns -2, which
    // TalkAudioSettingsFor takes as "keep the previous rate, bits and type". Encode type 0 splits
    // on its bits: 16 gives 1, any other width gives 0.
    switch (format.nEncodeType) {
    case 0: return format.nBitsPerSample == 16 ? 1 : 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 5;
    case 7: return 3;
    case 8: return 8;
    default: return -2;
    }
}

bool SameAddress(const std::string& a, const std::string& b) {
    // An empty text never matches, not even another empty text.
    if (a.empty() || b.empty()) return false;
    in_addr left{};
    in_addr right{};
    // Numeric IPv4 texts compare by value. If either side fails to parse, the plain texts must be
    // equal.
    if (inet_pton(AF_INET, a.c_str(), &left) == 1 && inet_pton(AF_INET, b.c_str(), &right) == 1)
        return left.s_addr == right.s_addr;
    return a == b;
}

}  // namespace

TalkAudioSettings TalkAudioSettingsFor(const TalkAudioFormat& format, const TalkAudioSettings& previous) {
    TalkAudioSettings settings = previous;
    const int32_t type = AudioTypeOf(format);
    if (type != -2) {
        settings.audioType = type;
        settings.sampleRate = format.nSampleRate;
        settings.bitsPerSample = format.nBitsPerSample;
    }
    // For example, 8000 Hz at 16 bits gives 8000*16/200 = 640 bytes. At 48000 Hz it is 3840
    // whatever the bits. A rate of 0 gives 0, which StartRecord refuses.
    settings.blockLength = settings.sampleRate == 48000
                               ? 3840u
                               : static_cast<uint32_t>(settings.sampleRate) *
                                     static_cast<uint32_t>(settings.bitsPerSample) / 200u;
    return settings;
}

int32_t TalkRenderMode(const TalkAudioSettings& settings) {
    const int32_t type = settings.audioType;
    return (type >= 1 && type <= 5) || type == 8 ? 2 : 1;
}

bool TalkMediaAddressAllowed(const std::string& address, const std::string& deviceAddress,
                             const std::string& allowedAddress) {
    return SameAddress(address, deviceAddress) || SameAddress(address, allowedAddress);
}
