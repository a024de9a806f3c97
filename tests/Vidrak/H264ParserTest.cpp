// The bitstream parser on x264 streams, on broken units and on random bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "H264Fixtures.h"
#include "BitReader.h"
#include "H264Parser.h"
#include "H264Tables.h"

using namespace vidrak;
using namespace vidrak_test;

namespace {

// Feeds the units to one parser in stream order, so a later unit can use the parameter sets parsed
// from an earlier one, and copies out the slices each unit produced. A non-positive return fails
// the check, but the unit's slices are still pushed, so the result always has one entry per unit.
std::vector<std::vector<SliceUnit>> ParseAll(CH264Parser& parser, const std::vector<Bytes>& units) {
    std::vector<std::vector<SliceUnit>> pictures;
    for (const Bytes& unit : units) {
        EXPECT_GT(parser.Parse(unit.data(), unit.size()), 0);
        pictures.push_back(parser.Slices());
    }
    return pictures;
}

}  // namespace

// One small baseline stream (CAVLC) and one 1080p main stream (CABAC). Each must give seven
// pictures, the sizes, crop and entropy mode of its encode, and a frame_num that counts up from 0
// after every IDR.
TEST(H264Parser, BaselineAndMainStreams) {
    struct Case {
        const char* options;
        int width, height;
        bool cabac;
    } cases[] = {{"--profile baseline --keyint 5", 176, 144, false}, {"--profile main --bframes 0 --keyint 50", 1920, 1080, true}};
    for (const Case& c : cases) {
        CH264Parser parser;
        std::vector<Bytes> units = SplitAccessUnits(EncodeStream(c.width, c.height, 7, c.options));
        auto pictures = ParseAll(parser, units);
        ASSERT_EQ(pictures.size(), 7u);
        const SeqParamSet& sps = parser.Sps();
        // Sizes are compared in whole macroblocks: 1080 rounds up to 1088, and 176 and 144 are
        // already multiples of 16.
        EXPECT_EQ((sps.pic_width_in_mbs_minus1 + 1) * 16, uint32_t((c.width + 15) / 16 * 16)) << c.options;
        EXPECT_EQ((sps.pic_height_in_map_units_minus1 + 1) * 16, uint32_t((c.height + 15) / 16 * 16)) << c.options;
        // The bottom crop is counted in pairs of rows for 4:2:0 frames. 1088 - 1080 = 8 rows gives
        // an offset of 4, and 144 gives 0.
        EXPECT_EQ(sps.frame_crop_bottom_offset, uint32_t(((c.height + 15) / 16 * 16 - c.height) / 2));
        EXPECT_EQ(parser.Pps().entropy_coding_mode_flag, c.cabac);
        uint32_t frameNum = 0;
        for (size_t i = 0; i < pictures.size(); ++i) {
            const SliceUnit& slice = pictures[i][0];
            // nal_unit_type 5 marks an IDR slice. frameNum follows it, so the check holds wherever
            // the encoder put its IDRs.
            bool idr = slice.nal.nal_unit_type == 5;
            if (idr) frameNum = 0;
            EXPECT_EQ(slice.header.frame_num, frameNum) << c.options << " picture " << i;
            EXPECT_EQ(slice.header.slice_type, idr ? 2u : 0u);
            // The slice runs to the end of the access unit here: it is the last unit in it.
            EXPECT_EQ(slice.nal.payload + slice.nal.payloadSize, units[i].data() + units[i].size());
            ++frameNum;
        }
    }
}

// Fixed B placement (b-adapt 0, no pyramid) makes decode order predictable: each P comes before
// the two B pictures that precede it in display.
TEST(H264Parser, PictureOrderCountsOfAStreamWithBPictures) {
    CH264Parser parser;
    auto pictures = ParseAll(parser, SplitAccessUnits(EncodeStream(176, 144, 7, "--bframes 2 --b-adapt 0 --b-pyramid none --keyint 50")));
    // Only POC type 0 carries pic_order_cnt_lsb in the slice header, so the list below means
    // something only for that type.
    ASSERT_EQ(parser.Sps().pic_order_cnt_type, 0u);
    std::vector<uint32_t> lsb;
    for (const auto& picture : pictures) lsb.push_back(picture[0].header.pic_order_cnt_lsb);
    // Decode order I0 P6 B2 B4 P12 B8 B10 (POC counts fields).
    EXPECT_EQ(lsb, (std::vector<uint32_t>{0, 6, 2, 4, 12, 8, 10}));
}

TEST(H264Parser, HighProfileCustomMatrixAndSeveralSlices) {
    CH264Parser parser;
    auto pictures = ParseAll(parser, SplitAccessUnits(EncodeStream(320, 240, 3, "--profile high --cqm jvt --slices 4 --bframes 0")));
    const PicParamSet& pps = parser.Pps();
    // Either parameter set may carry the matrices, but the checks below read pps.lists alone. They
    // pass only if the parser puts the lists in effect there, whichever set sent them.
    EXPECT_TRUE(parser.Sps().seq_scaling_matrix_present_flag || pps.pic_scaling_matrix_present_flag);
    EXPECT_TRUE(pps.transform_8x8_mode_flag);
    // The JVT matrices are the standard's defaults.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0, std::memcmp(pps.lists.list4x4[i], kDefault4x4Intra.data(), 16));
    for (int i = 3; i < 6; ++i) EXPECT_EQ(0, std::memcmp(pps.lists.list4x4[i], kDefault4x4Inter.data(), 16));
    EXPECT_EQ(0, std::memcmp(pps.lists.list8x8[0], kDefault8x8Intra.data(), 64));
    EXPECT_EQ(0, std::memcmp(pps.lists.list8x8[1], kDefault8x8Inter.data(), 64));
    for (const auto& slices : pictures) {
        // --slices 4 must give four slices per picture, starting at macroblock 0 and in increasing
        // first_mb_in_slice.
        ASSERT_EQ(slices.size(), 4u);
        EXPECT_EQ(slices[0].header.first_mb_in_slice, 0u);
        for (size_t s = 1; s < slices.size(); ++s) {
            EXPECT_GT(slices[s].header.first_mb_in_slice, slices[s - 1].header.first_mb_in_slice);
            // Each slice ends where the next start code begins.
            EXPECT_LT(slices[s - 1].nal.payload + slices[s - 1].nal.payloadSize, slices[s].nal.payload - 3);
        }
    }
}

// The 0x03 after two zero bytes is dropped from the data. After 24 bits of data the reader has
// consumed 32 payload bits. 0x80 holds only the stop bit, and asking for 16 bits when 8 remain
// sets the overrun flag.
TEST(H264Parser, EmulationPreventionBytesAreSkippedAndCounted) {
    const uint8_t payload[] = {0x00, 0x00, 0x03, 0x01, 0x80};
    BitReader reader(payload, sizeof payload);
    EXPECT_EQ(reader.Bits(16), 0u);
    EXPECT_EQ(reader.Bits(8), 1u);
    EXPECT_EQ(reader.BitsRead(), 24u);
    EXPECT_EQ(reader.PayloadBitsRead(), 32u);
    EXPECT_FALSE(reader.MoreRbspData());  // only the stop bit is left
    reader.Bits(16);
    EXPECT_TRUE(reader.Overrun());
}

TEST(H264Parser, TruncatedAndCorruptUnitsAreRefused) {
    Bytes stream = EncodeStream(176, 144, 2, "--profile main --bframes 0");
    std::vector<Bytes> units = SplitAccessUnits(stream);
    // Every cut from 5 to 59 bytes of the first unit is parsed with no expectation on the result.
    // This part passes as long as no cut makes the parser read outside the prefix.
    for (size_t cut = 5; cut < 60 && cut < units[0].size(); ++cut) {
        CH264Parser parser;
        // Each prefix lives in its own allocation so that a read past it is caught.
        Bytes prefix(units[0].begin(), units[0].begin() + long(cut));
        parser.Parse(prefix.data(), prefix.size());
    }
    CH264Parser parser;
    // units[1] is a picture whose parameter sets went with units[0], so a fresh parser has nothing
    // to decode it with.
    EXPECT_EQ(parser.Parse(units[1].data(), units[1].size()), -1) << "a slice without parameter sets";
    Bytes none = {1, 2, 3, 4};
    EXPECT_EQ(parser.Parse(none.data(), none.size()), -1);
    EXPECT_EQ(parser.Parse(nullptr, 0), -1);
}

// Even rounds flip 1 to 8 bits of a real high-profile unit and cut it to a random length, possibly
// 0. Odd rounds build up to 199 random bytes, about a quarter of them zero so that start codes
// turn up, and put a start code at the front. The fixed seed makes a failure repeatable.
TEST(H264Parser, RandomInputStaysInBounds) {
    std::mt19937 random(20240601);
    Bytes seed = SplitAccessUnits(EncodeStream(64, 64, 1, "--profile high"))[0];
    for (int round = 0; round < 3000; ++round) {
        Bytes input;
        if (round % 2 == 0) {
            input = seed;
            for (int flips = 1 + int(random() % 8); flips > 0; --flips) input[random() % input.size()] ^= uint8_t(1u << (random() % 8));
            input.resize(random() % (input.size() + 1));
        } else {
            input.resize(random() % 200);
            for (uint8_t& byte : input) byte = uint8_t(random() % 4 == 0 ? 0 : random());
            if (input.size() > 4) input[0] = input[1] = 0, input[2] = 1;
        }
        CH264Parser parser;
        parser.Parse(input.data(), input.size());
    }
    SUCCEED();
}
