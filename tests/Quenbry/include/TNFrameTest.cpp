/*
 * Checks, byte by byte, the TNAV frames that CTNFrame writes: a 24-byte fixed header whose byte 22
 * holds the extensions' length, then the extensions, the payload, and an 8-byte trailer. Build
 * lays a frame out as a sender does. ComputeLengths gives the total and header sizes, the payload
 * is copied in at the header's end, and Write must fill in everything around it. The free helpers
 * for the checksum, the packed time and the size range are tested against the same numbers.
 */
#include "TNFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "streaming/Time.h"

namespace {

// Reads a little-endian 32-bit word. The top byte is cast first because shifting a promoted int
// left by 24 overflows for byte values above 127.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Builds a whole frame around the payload as a sender does.
std::vector<uint8_t> Build(CTNFrame& f, const std::vector<uint8_t>& payload, uint32_t* header = nullptr) {
    uint32_t headerLength = 0;
    const uint32_t total = f.ComputeLengths(static_cast<uint32_t>(payload.size()), &headerLength);
    std::vector<uint8_t> frame(total);
    std::memcpy(frame.data() + headerLength, payload.data(), payload.size());
    EXPECT_EQ(f.Write(frame.data()), headerLength);
    if (header) *header = headerLength;
    return frame;
}

}  // namespace

TEST(TNFrame, AudioFrameOf160BytesIsExactlyAsLaidOut) {
    // Pins the process to UTC so that makeTime, and with it the packed time in the frame, come out
    // the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    CTNFrame f;
    f.SetFrameType('A');
    f.SetSequence(0x01020304);
    f.SetMilliseconds(0x0506);
    f.SetTime(Tornil::Grenlow::CTime(2024, 5, 17, 13, 45, 30).makeTime());
    f.SetAudioBytes(1, 4);
    f.SetRateByte(16);
    std::vector<uint8_t> payload(160);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i);
    uint32_t header = 0;
    const auto frame = Build(f, payload, &header);

    // Worked for this frame: the sequence and the milliseconds appear little-endian (4,3,2,1 and
    // 6,5), and 204 is the whole frame's size. Bytes 16 to 19 are 0x6162DB5E, the value
    // PackTNAVTime gives below. The 12 at byte 22 is the extension length, so the header is 24 +
    // 12 = 36.
    std::vector<uint8_t> expected = {'T', 'N', 'A', 'V', 0xF0, 0, 0, 0, 4, 3, 2, 1, 204, 0, 0, 0,
                                     0x5E, 0xDB, 0x62, 0x61, 6, 5, 12, 0};
    uint8_t sum = 0;
    // Byte 23 is the 8-bit wrapping sum of bytes 0 to 22.
    for (int i = 0; i < 23; ++i) sum = static_cast<uint8_t>(sum + expected[i]);
    expected[23] = sum;
    uint32_t check = 0;
    // The checksum is the sum of the payload's little-endian words, wrapping at 32 bits.
    for (size_t i = 0; i < 160; i += 4) check += Le32(payload, i);
    // First a 4-byte extension carrying the audio values 1 and 4 and the rate 16, then 0x88 with
    // the 4-byte checksum and three zero bytes.
    expected.insert(expected.end(), {0x83, 1, 16, 4, 0x88, static_cast<uint8_t>(check), static_cast<uint8_t>(check >> 8),
                                     static_cast<uint8_t>(check >> 16), static_cast<uint8_t>(check >> 24), 0, 0, 0});
    expected.insert(expected.end(), payload.begin(), payload.end());
    // The trailer repeats the frame size after the lowercase tag: 36 + 160 + 8 = 204.
    expected.insert(expected.end(), {'t', 'n', 'a', 'v', 204, 0, 0, 0});

    EXPECT_EQ(header, 36u);
    EXPECT_EQ(frame.size(), 204u);
    EXPECT_EQ(frame, expected);
}

TEST(TNFrame, KeyFrameSizeExtensionFollowsTheSize) {
    // 1920 and 1080 divided by 8 fit a byte (240 and 135), which gives the 4-byte 0x80 form. 2048
    // divides to 256, and 1918 is no multiple of 8, so both take the 8-byte 0x82 form with plain
    // 16-bit sizes.
    struct Case {
        uint16_t width, height;
        uint32_t extensionLength;
        std::vector<uint8_t> sizeExtension;
    } cases[] = {
        {1920, 1080, 16, {0x80, 0, 240, 135}},
        {2048, 1536, 20, {0x82, 0, 0, 0, 0x00, 0x08, 0x00, 0x06}},
        {1918, 1080, 20, {0x82, 0, 0, 0, 0x7E, 0x07, 0x38, 0x04}},
    };
    for (const auto& c : cases) {
        CTNFrame f;
        f.SetFrameType('I');
        f.SetVideoSize(c.width, c.height);
        f.SetRateByte(25);
        uint32_t header = 0;
        const auto frame = Build(f, {9, 9, 9, 9}, &header);
        EXPECT_EQ(frame[22], c.extensionLength) << c.width;
        // The header is 24 fixed bytes plus the extensions: 4 for the rate, 4 or 8 for the size
        // and 8 for the checksum, hence 16 or 20.
        EXPECT_EQ(header, 24 + c.extensionLength);
        EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 24, frame.begin() + 28), (std::vector<uint8_t>{0x81, 0, 25, 0}));
        EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 28, frame.begin() + 28 + c.sizeExtension.size()), c.sizeExtension);
        // The checksum extension closes the header in each of these cases.
        EXPECT_EQ(frame[header - 8], 0x88);
    }
    // The same rule as the cases above: 2040/8 = 255 fits, 2048/8 = 256 does not, and 12 is no
    // multiple of 8.
    EXPECT_FALSE(IsTNAVSizeOutOfRange(2040, 8));
    EXPECT_TRUE(IsTNAVSizeOutOfRange(8, 2048));
    EXPECT_TRUE(IsTNAVSizeOutOfRange(12, 8));
}

TEST(TNFrame, ChecksumPackedTimeAndUnknownType) {
    const uint8_t five[] = {1, 2, 3, 4, 5};
    // A trailing partial word adds its bytes to the word sum: 0x04030201 + 5 = 0x04030206.
    EXPECT_EQ(TNAVPayloadChecksum(five, 5), 0x04030206u);
    EXPECT_EQ(TNAVPayloadChecksum(five, 0), 0u);
    EXPECT_EQ(PackTNAVTime(2024, 5, 17, 13, 45, 30), 0x6162DB5Eu);

    CTNFrame f;
    // An unknown letter writes type byte 0 and only the checksum extension, so the extension
    // length is 8.
    f.SetFrameType('X');
    const auto frame = Build(f, {1, 2, 3, 4, 5});
    EXPECT_EQ(frame[4], 0);
    EXPECT_EQ(frame[22], 8);
    EXPECT_EQ(frame.size(), 24u + 8 + 5 + 8);
    EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 24, frame.begin() + 32),
              (std::vector<uint8_t>{0x88, 0x06, 0x02, 0x03, 0x04, 0, 0, 0}));
    for (char letter : {'B', 'P', 'W', 'J'}) {
        CTNFrame g;
        g.SetFrameType(letter);
        EXPECT_EQ(Build(g, {1})[4], letter == 'B' ? 0xFE : letter == 'P' ? 0xFC : letter == 'W' ? 0xF1 : 0xFB);
    }
}
