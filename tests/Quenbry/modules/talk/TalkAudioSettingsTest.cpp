// The talk settings that follow from a device's audio format, and where talk audio may go.
#include <gtest/gtest.h>

#include "modules/talk/TalkAudioSettings.h"

namespace {

TEST(TalkAudioSettings, EncodeTypesSetTypeRateBitsAndBlock) {
    struct Case {
        int32_t encode, rate, bits;
        int32_t type;
        uint32_t block;
    };
    // Default settings are the starting point for every case, so each result depends only on its
    // own format.
    const TalkAudioSettings start;
    // Each case maps an encode type, rate and bits to the expected audio type and block length.
    // The block length equals rate × bytes per sample × 40 / 1000. For example, 16000 × 2 × 40 /
    // 1000 = 1280 and 48000 × 2 × 40 / 1000 = 3840. A zero rate gives 0.
    for (const Case& c : {Case{0, 8000, 16, 1, 640}, Case{0, 8000, 8, 0, 320}, Case{0, 0, 0, 0, 0},
                          Case{1, 16000, 16, 1, 1280}, Case{2, 8000, 8, 2, 320}, Case{3, 8000, 8, 4, 320},
                          Case{4, 8000, 16, 5, 640}, Case{7, 8000, 16, 3, 640}, Case{8, 48000, 16, 8, 3840}}) {
        const TalkAudioSettings s = TalkAudioSettingsFor({28, c.encode, c.rate, c.bits, 40, {0, 0}}, start);
        EXPECT_EQ(s.audioType, c.type) << "encode " << c.encode;
        EXPECT_EQ(s.sampleRate, c.rate) << "encode " << c.encode;
        EXPECT_EQ(s.blockLength, c.block) << "encode " << c.encode;
    }
    // An encode type talk does not know keeps what was there.
    TalkAudioSettings before;
    before.audioType = 2;
    before.sampleRate = 16000;
    before.bitsPerSample = 8;
    // Encode type 5 is unknown, so the previous type, rate and bits are kept. The block length
    // then follows the kept format: 16000 × 1 × 40 / 1000 = 640.
    const TalkAudioSettings kept = TalkAudioSettingsFor({28, 5, 44100, 24, 40, {0, 0}}, before);
    EXPECT_EQ(kept.audioType, 2);
    EXPECT_EQ(kept.sampleRate, 16000);
    EXPECT_EQ(kept.blockLength, 640u);
    // The render mode follows the audio type: 2 for the kept type 2, and 1 for the 8-bit PCM type
    // 0 below.
    EXPECT_EQ(TalkRenderMode(kept), 2);
    EXPECT_EQ(TalkRenderMode(TalkAudioSettingsFor({28, 0, 8000, 8, 40, {0, 0}}, before)), 1);
}

TEST(TalkAudioSettings, MediaGoesToTheDeviceOrTheAllowedAddressOnly) {
    // Allowed when the target equals the device's address, or equals a non-empty allowed address.
    // An empty target is never allowed. Hostnames compare as plain strings.
    EXPECT_TRUE(TalkMediaAddressAllowed("192.168.1.20", "192.168.1.20", ""));
    EXPECT_TRUE(TalkMediaAddressAllowed("10.0.0.9", "192.168.1.20", "10.0.0.9"));
    EXPECT_FALSE(TalkMediaAddressAllowed("10.0.0.9", "192.168.1.20", ""));
    EXPECT_FALSE(TalkMediaAddressAllowed("", "192.168.1.20", ""));
    EXPECT_FALSE(TalkMediaAddressAllowed("", "", ""));
    EXPECT_TRUE(TalkMediaAddressAllowed("camera.local", "camera.local", ""));
}

}  // namespace
