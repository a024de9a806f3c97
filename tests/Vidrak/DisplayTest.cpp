// Display mode on a real X display: the pictures reach the host's window, scaled to it, and a
// window that changes or goes away under the decoder never takes the host down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "H264Fixtures.h"
#include "LogFileFixture.h"
#include "SoftControl.h"
#include "XDisplay.h"
#include "vidrak/vidrak.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

using namespace vidrak_test;

namespace {

const std::string kIPStream = "--profile main --bframes 0 --ref 1 --weightp 0 --keyint 12 --min-keyint 12 --no-scenecut";
// Pictures in the window are judged by PSNR against libswscale's scaling of the reference, not
// byte for byte.
constexpr double kMinimumPsnr = 30;

// libswscale's picture of the reference at the window's size.
RgbImage ScaledReference(const I420& picture, int width, int height) {
    // Converts YUV420P to packed RGB24 with bilinear scaling from the picture's size to the
    // window's.
    SwsContext* scaler = sws_getContext(picture.width, picture.height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_RGB24,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) throw std::runtime_error("sws_getContext failed");
    const uint8_t* planes[3] = {picture.y.data(), picture.u.data(), picture.v.data()};
    // The reference planes are tightly packed, so the chroma stride is width / 2, e.g. 101 for a
    // width of 202.
    const int strides[3] = {picture.width, picture.width / 2, picture.width / 2};
    RgbImage out{width, height, std::vector<Rgb>(size_t(width) * height)};
    uint8_t* destination[1] = {reinterpret_cast<uint8_t*>(out.pixels.data())};
    // RGB24 writes three bytes per pixel straight into pixels, with rows width * 3 bytes apart.
    const int destinationStride[1] = {width * 3};
    sws_scale(scaler, planes, strides, 0, picture.height, destination, destinationStride);
    sws_freeContext(scaler);
    return out;
}

struct Stream {
    int width, height;
    std::vector<Bytes> units;
    std::vector<I420> reference;
    // Encodes the smooth pattern and decodes it once with libavcodec, so that every decoder
    // sharing this Stream compares against the same reference.
    Stream(int w, int h, int frames) : width(w), height(h) {
        units = SplitAccessUnits(EncodeStream(w, h, frames, kIPStream, Pattern::Smooth));
        reference = ReferenceDecode(units);
    }
};

struct DisplayDecoder {
    VIDRAK_HANDLE handle = nullptr;
    std::vector<uint8_t> y, u, v;
    DisplayDecoder(const Stream& stream, uintptr_t window)
        : y(size_t(stream.width) * stream.height), u(y.size() / 4), v(y.size() / 4) {
        CVidrakCreateParam param{0, uint32_t(stream.width), uint32_t(stream.height), VIDRAK_CODEC_H264, window};
        EXPECT_EQ(VIDRAK_Create(&param, &handle), 0);
    }
    ~DisplayDecoder() {
        if (handle) VIDRAK_Destroy(handle);
    }
    // The export's result; the output record must come back as it was passed.
    int Decode(const Bytes& unit) {
        CVidrakFrameIn in{y.data(), u.data(), v.data(), {}, unit.data(), int32_t(unit.size())};
        CVidrakFrameOut out{};
        int result = VIDRAK_DecodeFrame(handle, &in, &out);
        // out starts zeroed, so a nonzero ready shows that display mode filled in the record.
        EXPECT_EQ(out.ready, 0u) << "display mode wrote the output record";
        return result;
    }
};

class VidrakDisplay : public VidrakLogFileTest {
protected:
    void SetUp() override {
        // The base SetUp runs first so that its log file is in place before the display is
        // started.
        VidrakLogFileTest::SetUp();
        XvfbDisplay();
    }
};

}  // namespace

TEST_F(VidrakDisplay, EveryPictureIsDrawnScaledToTheWindowAndRefreshDrawsTheLastAgain) {
    Stream stream(176, 144, 5);
    TestWindow window(400, 300);
    DisplayDecoder decoder(stream, window.Id());
    ASSERT_NE(decoder.handle, nullptr);
    for (size_t i = 0; i < stream.units.size(); ++i) {
        ASSERT_EQ(decoder.Decode(stream.units[i]), 0);
        EXPECT_GE(Psnr(window.Read(), ScaledReference(stream.reference[i], 400, 300)), kMinimumPsnr) << "picture " << i;
    }
    RgbImage last = ScaledReference(stream.reference.back(), 400, 300);
    window.Clear();
    // Clearing must first drop PSNR below 15, so that the check after Refresh proves Refresh drew
    // the last picture again.
    ASSERT_LT(Psnr(window.Read(), last), 15);
    EXPECT_EQ(VIDRAK_Refresh(decoder.handle), 0);
    EXPECT_GE(Psnr(window.Read(), last), kMinimumPsnr);
}

TEST_F(VidrakDisplay, APictureAfterAResizeFillsTheWindowsNewSize) {
    Stream stream(176, 144, 4);
    TestWindow window(320, 240);
    DisplayDecoder decoder(stream, window.Id());
    ASSERT_EQ(decoder.Decode(stream.units[0]), 0);
    struct Size {
        int width, height;
    } sizes[] = {{480, 300}, {200, 150}, {640, 360}};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        window.Resize(sizes[i].width, sizes[i].height);
        // Each resize is followed by the next unit. For example, after 480x300, unit 1 is compared
        // with reference 1 scaled to 480x300.
        ASSERT_EQ(decoder.Decode(stream.units[i + 1]), 0);
        RgbImage shown = window.Read();
        ASSERT_EQ(shown.width, sizes[i].width);
        EXPECT_GE(Psnr(shown, ScaledReference(stream.reference[i + 1], sizes[i].width, sizes[i].height)), kMinimumPsnr)
            << sizes[i].width << "x" << sizes[i].height;
    }
}

TEST_F(VidrakDisplay, TwoDecodersInTwoThreadsDrawIntoTheirOwnWindows) {
    Stream first(176, 144, 6), second(202, 118, 6);
    TestWindow left(352, 288, 0, 0), right(303, 177, 400, 0);
    auto play = [](const Stream& stream, TestWindow& window) {
        DisplayDecoder decoder(stream, window.Id());
        for (const Bytes& unit : stream.units) EXPECT_EQ(decoder.Decode(unit), 0);
    };
    // std::cref and std::ref pass the stream and window by reference; std::thread would otherwise
    // copy its arguments.
    std::thread one(play, std::cref(first), std::ref(left)), two(play, std::cref(second), std::ref(right));
    one.join();
    two.join();
    // Only the last picture of each stream is checked, after both threads have finished, in the
    // window that thread drew into.
    EXPECT_GE(Psnr(left.Read(), ScaledReference(first.reference.back(), 352, 288)), kMinimumPsnr);
    EXPECT_GE(Psnr(right.Read(), ScaledReference(second.reference.back(), 303, 177)), kMinimumPsnr);
}

TEST_F(VidrakDisplay, AWindowDestroyedMidStreamFailsOnlyTheDrawing) {
    Stream stream(176, 144, 4);
    TestWindow window(176, 144);
    const uintptr_t id = window.Id();
    DisplayDecoder decoder(stream, id);
    ASSERT_EQ(decoder.Decode(stream.units[0]), 0);
    // While the window exists, drawing must log no failure.
    EXPECT_EQ(Log().find("Present failed"), std::string::npos);
    window.Destroy();
    // After the window is gone, every decode still returns 0. The failed drawing is expected only
    // as log lines from DecodeFrame and Refresh.
    for (size_t i = 1; i < stream.units.size(); ++i) EXPECT_EQ(decoder.Decode(stream.units[i]), 0);
    EXPECT_EQ(VIDRAK_Refresh(decoder.handle), 0);
    EXPECT_NE(Log().find("CDxva2::DecodeFrame: Present failed"), std::string::npos) << Log();
    EXPECT_NE(Log().find("CDxva2::Refresh: Present failed"), std::string::npos) << Log();
    EXPECT_EQ(VIDRAK_Destroy(decoder.handle), 0);
    // Clearing the handle keeps DisplayDecoder's destructor from destroying it a second time.
    decoder.handle = nullptr;
    EXPECT_EQ(d3d9soft::LiveSurfaces(), 0);

    VIDRAK_HANDLE handle = nullptr;
    CVidrakCreateParam param{0, 176, 144, VIDRAK_CODEC_H264, id};
    // The old id now names no window, so Create refuses it and leaves the handle null.
    EXPECT_EQ(VIDRAK_Create(&param, &handle), VIDRAK_ILLEGAL_PARAM);
    EXPECT_EQ(handle, nullptr);
}

TEST_F(VidrakDisplay, AWindowIsOnlyAcceptedOnTheDisplayThatDisplayNames) {
    TestWindow window(64, 64);
    const std::string display = XvfbDisplay();
    struct Case {
        const char* what;
        const char* displayName;  // nullptr: unset
        uintptr_t window;
        int32_t result;
    } cases[] = {
        {"the window", display.c_str(), window.Id(), 0},
        {"an id that names no window", display.c_str(), window.Id() + 0x1000, VIDRAK_ILLEGAL_PARAM},
        {"a pixmap", display.c_str(), window.Pixmap(), VIDRAK_ILLEGAL_PARAM},
        {"an id wider than a window id", display.c_str(), uintptr_t(1) << 40 | window.Id(), VIDRAK_ILLEGAL_PARAM},
        {"no display", nullptr, window.Id(), VIDRAK_ILLEGAL_PARAM},
        {"a display nobody serves", ":4711", window.Id(), VIDRAK_ILLEGAL_PARAM},
    };
    for (const Case& c : cases) {
        // DISPLAY is changed per case because the window id is only accepted on the display that
        // DISPLAY names. The 1 << 40 case sets bits beyond 32 on top of a valid id.
        if (c.displayName)
            setenv("DISPLAY", c.displayName, 1);
        else
            unsetenv("DISPLAY");
        VIDRAK_HANDLE handle = nullptr;
        CVidrakCreateParam param{0, 64, 64, VIDRAK_CODEC_H264, c.window};
        EXPECT_EQ(VIDRAK_Create(&param, &handle), c.result) << c.what;
        if (handle) VIDRAK_Destroy(handle);
    }
    // DISPLAY is restored for the tests that run after this one.
    setenv("DISPLAY", display.c_str(), 1);
}
