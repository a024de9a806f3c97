// Copy-back decoding through the exported functions, against libavcodec.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "H264Fixtures.h"
#include "SoftControl.h"
#include "opencl_dx9.h"
#include "vidrak/vidrak.h"

using namespace vidrak_test;

namespace {

// x264 options for IDR and P pictures only, with one reference and an IDR every 12 pictures; the
// tests expect each access unit to return its own picture at once.
const std::string kIPStream = "--profile main --bframes 0 --ref 1 --weightp 0 --keyint 12 --min-keyint 12 --no-scenecut";

// Wraps one copy-back or display handle. If Create fails, handle stays null and the destructor
// skips Destroy.
struct Decoder {
    VIDRAK_HANDLE handle = nullptr;
    int width, height;
    Decoder(int w, int h, uintptr_t window = 0) : width(w), height(h) {
        CVidrakCreateParam param{0, uint32_t(w), uint32_t(h), VIDRAK_CODEC_H264, window};
        EXPECT_EQ(VIDRAK_Create(&param, &handle), 0);
    }
    ~Decoder() {
        if (handle) VIDRAK_Destroy(handle);
    }
    // The picture when one came back.
    bool Decode(const Bytes& unit, I420& picture, CVidrakFrameOut* outRecord = nullptr) {
        picture.width = width;
        picture.height = height;
        // The planes are zero-filled at the caller's size, e.g. 176x144 gives 25344 luma bytes and
        // 88x72 per chroma plane, so a picture that was not written stays all zero.
        picture.y.assign(size_t(width) * height, 0);
        picture.u.assign(size_t(width / 2) * (height / 2), 0);
        picture.v.assign(size_t(width / 2) * (height / 2), 0);
        CVidrakFrameIn in{};
        in.y = picture.y.data();
        in.u = picture.u.data();
        in.v = picture.v.data();
        in.data = unit.data();
        in.length = int32_t(unit.size());
        CVidrakFrameOut out{};
        EXPECT_EQ(VIDRAK_DecodeFrame(handle, &in, &out), 0);
        if (outRecord) *outRecord = out;
        // The export returns 0 whether or not a picture came, so only ready == 1 marks one.
        return out.ready == 1;
    }
};

void ExpectSame(const I420& got, const I420& want, size_t index) {
    // A size mismatch ends only this helper; the plane comparisons below are byte-exact.
    ASSERT_EQ(got.y.size(), want.y.size()) << "picture " << index;
    EXPECT_TRUE(got.y == want.y) << "luma differs in picture " << index;
    EXPECT_TRUE(got.u == want.u) << "U differs in picture " << index;
    EXPECT_TRUE(got.v == want.v) << "V differs in picture " << index;
}

// Encodes with x264, splits the stream into access units, decodes them with libavcodec, and then
// requires one picture per unit from the decoder under test.
void DecodeMatchesReference(int width, int height, int frames, const std::string& options) {
    std::vector<Bytes> units = SplitAccessUnits(EncodeStream(width, height, frames, options));
    std::vector<I420> reference = ReferenceDecode(units);
    ASSERT_EQ(reference.size(), units.size());
    Decoder decoder(width, height);
    ASSERT_NE(decoder.handle, nullptr);
    for (size_t i = 0; i < units.size(); ++i) {
        I420 picture;
        CVidrakFrameOut out{};
        ASSERT_TRUE(decoder.Decode(units[i], picture, &out)) << "no picture " << i;
        EXPECT_EQ(out.widths[0], width);
        EXPECT_EQ(out.heights[0], height);
        // Chroma widths and pitches are half the luma width, e.g. 88 for 176.
        EXPECT_EQ(out.widths[1], width / 2);
        EXPECT_EQ(out.pitches[2], width / 2);
        // planes[0] must be the caller's own luma buffer, so the picture is written into what was
        // passed in rather than into internal memory.
        EXPECT_EQ(out.planes[0], picture.y.data());
        ExpectSame(picture, reference[i], i);
    }
}

class VidrakDecode : public ::testing::Test {
protected:
    // Both soft layers are reset so that injected failures and counters from an earlier test do
    // not carry over.
    void SetUp() override {
        d3d9soft::ResetAll();
        ocldx9::ResetAll();
    }
};

}  // namespace

TEST_F(VidrakDecode, FullHdCopyBackEqualsReferenceFrameByFrame) {
    // 1080 rows are coded as 1088 and cropped: the surfaces are 1088 high, the planes 1080.
    DecodeMatchesReference(1920, 1080, 14, kIPStream);
}

TEST_F(VidrakDecode, OddSizesAndStreamKindsEqualReference) {
    DecodeMatchesReference(202, 118, 8, kIPStream);                                   // chroma 101 x 59
    DecodeMatchesReference(176, 144, 6, "--profile baseline --ref 1 --keyint 4");    // CAVLC, IDR every 4
    DecodeMatchesReference(160, 96, 6, "--profile high --bframes 0 --ref 1 --weightp 0 --cqm jvt");  // matrices
    DecodeMatchesReference(320, 240, 5, "--profile main --bframes 0 --ref 1 --weightp 0 --slices 3");
}

TEST_F(VidrakDecode, OutOfVideoMemoryOnSecondSurfaceSwitchesToOffscreenCopy) {
    // The second surface call runs out of video memory. The test then expects output equal to the
    // reference and exactly one offscreen surface.
    d3d9soft::SetOutOfVideoMemoryAtSurfaceCall(2);
    DecodeMatchesReference(176, 144, 4, kIPStream);
    EXPECT_EQ(d3d9soft::OffscreenSurfacesCreated(), 1);
}

TEST_F(VidrakDecode, UnsupportedOrBrokenUnitsLeaveTheOutputAndTheDecoderUsable) {
    std::vector<Bytes> units = SplitAccessUnits(EncodeStream(176, 144, 3, kIPStream));
    std::vector<I420> reference = ReferenceDecode(units);
    // The first unit of a stream coded with three references, which the test expects to yield no
    // picture.
    Bytes moreReferences = SplitAccessUnits(EncodeStream(176, 144, 1, "--bframes 0 --ref 3"))[0];
    Decoder decoder(176, 144);
    I420 picture;
    // Only the first 20 bytes of the IDR unit are kept.
    Bytes truncated(units[0].begin(), units[0].begin() + 20);
    CVidrakFrameOut out;
    EXPECT_FALSE(decoder.Decode(truncated, picture, &out));
    EXPECT_FALSE(decoder.Decode(moreReferences, picture, &out));
    for (size_t i = 0; i < units.size(); ++i) {
        ASSERT_TRUE(decoder.Decode(units[i], picture)) << i;
        ExpectSame(picture, reference[i], i);
    }
}

TEST_F(VidrakDecode, FailedReadBackLeavesTheOutputRecordAsPassedAndReleasesTheImages) {
    std::vector<Bytes> units = SplitAccessUnits(EncodeStream(176, 144, 3, kIPStream));
    std::vector<I420> reference = ReferenceDecode(units);
    Decoder decoder(176, 144);
    ocldx9::FailAcquireAt(1);  // the luma image is acquired, the chroma image is not
    Bytes y(176 * 144), u(88 * 72), v(88 * 72);
    CVidrakFrameIn in{y.data(), u.data(), v.data(), {}, units[0].data(), int32_t(units[0].size())};
    CVidrakFrameOut out;
    // Filling the record with 0xA5 makes any write by the export show up in the memcmp below.
    std::memset(&out, 0xA5, sizeof out);
    CVidrakFrameOut before = out;
    EXPECT_EQ(VIDRAK_DecodeFrame(decoder.handle, &in, &out), 0);
    EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0);
    // The luma image that was acquired before the failure must have been released again.
    EXPECT_EQ(ocldx9::AcquiredImages(), 0);
    ocldx9::FailAcquireAt(-1);
    // Starting at unit 1 and still matching the reference shows that the failed read-back of unit
    // 0 left the decoding state that later pictures refer to intact.
    for (size_t i = 1; i < units.size(); ++i) {
        I420 picture;
        ASSERT_TRUE(decoder.Decode(units[i], picture)) << i;
        ExpectSame(picture, reference[i], i);
    }
}

TEST_F(VidrakDecode, FiveDecodersInFiveThreads) {
    std::vector<Bytes> units = SplitAccessUnits(EncodeStream(176, 144, 6, kIPStream));
    std::vector<I420> reference = ReferenceDecode(units);
    std::vector<std::thread> threads;
    std::vector<int> matched(5, 0);
    for (int t = 0; t < 5; ++t)
        threads.emplace_back([&, t] {
            Decoder decoder(176, 144);
            for (size_t i = 0; i < units.size(); ++i) {
                I420 picture;
                if (decoder.Decode(units[i], picture) && picture.y == reference[i].y && picture.u == reference[i].u &&
                    picture.v == reference[i].v)
                    ++matched[size_t(t)];
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 5; ++t) EXPECT_EQ(matched[size_t(t)], int(units.size())) << "thread " << t;
}
