// The session-description fuzz body, bounded, on damaged copies of a real description.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "port/streaming/SdpTrackFuzz.h"

TEST(SdpTrack, DamagedDescriptionsAreReadOrRefusedSafely) {
    // The audio section comes before the video one, so the reader has to skip a media section.
    const std::string sdp =
        "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=cam\r\nt=0 0\r\nm=audio 0 RTP/AVP 0\r\n"
        "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"
        "a=fmtp:96 packetization-mode=1;sprop-parameter-sets=Z0IAHpWoKA9k,aM48gA==\r\na=control:trackID=1\r\n";
    Tornil::Flumetsvr::SdpVideoTrack track;
    ASSERT_TRUE(Tornil::Flumetsvr::FindH264Track(sdp, track));
    EXPECT_EQ(track.payloadType, 96);
    EXPECT_EQ(track.control, "trackID=1");
    // A fixed seed makes every round reproducible.
    std::mt19937 random(20241212);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = sdp;
        // Each round applies one to six edits: overwrite one byte, erase up to 11 characters, or
        // insert a copy of up to 23 characters taken from elsewhere in the text.
        for (int edits = 1 + static_cast<int>(random() % 6); edits > 0; --edits) {
            const size_t at = random() % damaged.size();
            switch (random() % 3) {
            case 0: damaged[at] = static_cast<char>(random()); break;
            case 1: damaged.erase(at, random() % 12); break;
            default: damaged.insert(at, damaged.substr(random() % damaged.size(), random() % 24)); break;
            }
            // Keeping the text non-empty stops the next `% damaged.size()` from dividing by zero.
            if (damaged.empty()) damaged.push_back('v');
        }
        FuzzSdpTrack(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size());
    }
}
