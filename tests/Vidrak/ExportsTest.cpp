// Argument checks of the exported functions, their results and their lines in the log library,
// and the layout of the records.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "LogFileFixture.h"
#include "SoftControl.h"
#include "XDisplay.h"
#include "vidrak/vidrak.h"

namespace {

using VidrakExports = VidrakLogFileTest;

}  // namespace

TEST(VidrakRecords, NaturalLayoutWithPointersAtTheirOwnSize) {
    // The four 32-bit fields end at byte 16, and window is the last field at pointer size. Both
    // checks run at compile time, and SUCCEED only records the test.
    static_assert(offsetof(CVidrakCreateParam, codec) + sizeof(uint32_t) == 16);
    static_assert(offsetof(CVidrakCreateParam, window) + sizeof(uintptr_t) == sizeof(CVidrakCreateParam));
    // reserved follows the three plane pointers and takes 24 bytes before data, with length right
    // after data. On a 64-bit build that places reserved at 24, data at 48 and length at 56.
    static_assert(offsetof(CVidrakFrameIn, reserved) == 3 * sizeof(void*));
    static_assert(offsetof(CVidrakFrameIn, data) == 3 * sizeof(void*) + 24);
    static_assert(offsetof(CVidrakFrameIn, length) == offsetof(CVidrakFrameIn, data) + sizeof(void*));
    static_assert(offsetof(CVidrakFrameOut, planes) + 3 * sizeof(void*) == offsetof(CVidrakFrameOut, widths));
    static_assert(offsetof(CVidrakFrameOut, pitches) + 3 * sizeof(int32_t) <= sizeof(CVidrakFrameOut));
    SUCCEED();
}

TEST_F(VidrakExports, CreateChecksItsArgumentsInOrderAndCreatesNothing) {
    // The handle is preset to 0x1234 so that any write by a refused Create shows.
    VIDRAK_HANDLE handle = reinterpret_cast<VIDRAK_HANDLE>(0x1234);
    CVidrakCreateParam good{0, 176, 144, VIDRAK_CODEC_H264, 0};
    struct Case {
        const char* what;
        CVidrakCreateParam param;
        bool nullParam, nullOut;
    } cases[] = {
        {"null record", good, true, false},
        {"null out", good, false, true},
        {"codec 1", {0, 176, 144, 1, 0}, false, false},
        {"mode 1", {1, 176, 144, VIDRAK_CODEC_H264, 0}, false, false},
        {"no such window", {0, 176, 144, VIDRAK_CODEC_H264, 0x777777}, false, false},
    };
    // The live surface count is taken first and must be unchanged after all the refused calls.
    int surfaces = d3d9soft::LiveSurfaces();
    for (const Case& c : cases) {
        EXPECT_EQ(VIDRAK_Create(c.nullParam ? nullptr : &c.param, c.nullOut ? nullptr : &handle), VIDRAK_ILLEGAL_PARAM) << c.what;
        EXPECT_EQ(handle, reinterpret_cast<VIDRAK_HANDLE>(0x1234)) << c.what;
    }
    EXPECT_EQ(d3d9soft::LiveSurfaces(), surfaces);
    std::string log = Log();
    size_t lines = 0;
    // Counts the log lines with this prefix; ++at steps past each match. One line per refused call
    // means 5 lines for 5 cases.
    for (size_t at = 0; (at = log.find("VIDRAK 4 Vidrak:", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, std::size(cases)) << log;
    EXPECT_NE(log.find("VIDRAK_Create: err is VIDRAK_ILLEGAL_PARAM"), std::string::npos) << log;
}

TEST_F(VidrakExports, CreateReturnsTheFailingStepsCodeAndLeavesNothingBehind) {
    VIDRAK_HANDLE handle = nullptr;
    CVidrakCreateParam param{0, 176, 144, VIDRAK_CODEC_H264, 0};
    // The named soft call is made to fail. Create must then return VIDRAK_NOT_SUPPORT, leave the
    // handle null and keep no surfaces.
    d3d9soft::FailCall("CreateVideoDecoder");
    EXPECT_EQ(VIDRAK_Create(&param, &handle), VIDRAK_NOT_SUPPORT);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(d3d9soft::LiveSurfaces(), 0);
    EXPECT_NE(Log().find("CreateVideoDecoder failed"), std::string::npos);
    // An empty name removes the injected failure again.
    d3d9soft::FailCall("");
    ASSERT_EQ(VIDRAK_Create(&param, &handle), 0);
    EXPECT_NE(Log().find("VIDRAK_Create handle="), std::string::npos);
    EXPECT_EQ(VIDRAK_Destroy(handle), 0);
    EXPECT_NE(Log().find("HWACCEL_Destroy handle="), std::string::npos);
    EXPECT_EQ(d3d9soft::LiveSurfaces(), 0);
}

TEST_F(VidrakExports, CreateRefusesSizesNoH264StreamCanCarry) {
    vidrak_test::XvfbDisplay();
    vidrak_test::TestWindow window(64, 64);
    struct Case {
        uint32_t width, height;
        uintptr_t window;
    } cases[] = {
        {65535, 65535, 0},           // copy-back: would allocate without limit
        {65535, 65535, window.Id()}, // display
        {16896, 16, 0},              // 1,056 macroblocks across
        {16, 16881, 0},              // 1,056 macroblocks down
        {8192, 4353, 0},             // 512 x 273 = 139,776 macroblocks
        {0xFFFFFFFFu, 1, 0},
    };
    VIDRAK_HANDLE handle = reinterpret_cast<VIDRAK_HANDLE>(0x1234);
    // Each case must be refused without touching the handle or leaving a surface behind.
    for (const Case& c : cases) {
        CVidrakCreateParam param{0, c.width, c.height, VIDRAK_CODEC_H264, c.window};
        EXPECT_EQ(VIDRAK_Create(&param, &handle), VIDRAK_ILLEGAL_PARAM) << c.width << "x" << c.height;
        EXPECT_EQ(handle, reinterpret_cast<VIDRAK_HANDLE>(0x1234));
        EXPECT_EQ(d3d9soft::LiveSurfaces(), 0);
    }
}

TEST_F(VidrakExports, DecodeRefreshAndDestroyRefuseMissingArguments) {
    vidrak_test::XvfbDisplay();
    vidrak_test::TestWindow window(320, 240);
    CVidrakCreateParam param{0, 176, 144, VIDRAK_CODEC_H264, window.Id()};
    VIDRAK_HANDLE handle = nullptr;
    ASSERT_EQ(VIDRAK_Create(&param, &handle), 0);
    uint8_t plane[64] = {};
    // The unit is 4 zero bytes, which contain no 00 00 01 start code.
    CVidrakFrameIn in{plane, plane, plane, {}, plane, 4};
    CVidrakFrameOut out{};
    CVidrakFrameIn noU = in;
    noU.u = nullptr;
    // A missing handle, input record, U plane or output record each returns 1.
    EXPECT_EQ(VIDRAK_DecodeFrame(nullptr, &in, &out), 1);
    EXPECT_EQ(VIDRAK_DecodeFrame(handle, nullptr, &out), 1);
    EXPECT_EQ(VIDRAK_DecodeFrame(handle, &noU, &out), 1);  // also in display mode
    EXPECT_EQ(VIDRAK_DecodeFrame(handle, &in, nullptr), 1);
    EXPECT_EQ(VIDRAK_DecodeFrame(handle, &in, &out), 0);  // not H.264: logged, still 0
    EXPECT_NE(Log().find("err is VIDRAK_ERR_RAW_VIDEO"), std::string::npos);
    EXPECT_EQ(VIDRAK_Refresh(nullptr), 1);
    EXPECT_EQ(VIDRAK_Destroy(nullptr), 1);
    EXPECT_EQ(VIDRAK_Destroy(handle), 0);
}

TEST_F(VidrakExports, RefreshOnACopyBackDecoderPresentsNothing) {
    CVidrakCreateParam param{0, 176, 144, VIDRAK_CODEC_H264, 0};
    VIDRAK_HANDLE handle = nullptr;
    ASSERT_EQ(VIDRAK_Create(&param, &handle), 0);
    // With Present made to fail, Refresh on a copy-back handle still returns 0 and logs no Present
    // failure, which shows that it presents nothing.
    d3d9soft::FailCall("Present");
    EXPECT_EQ(VIDRAK_Refresh(handle), 0);
    EXPECT_EQ(Log().find("Present failed"), std::string::npos);
    VIDRAK_Destroy(handle);
}

TEST_F(VidrakExports, TestOpenCLFindsTheSoftwareAdapter) {
    EXPECT_EQ(VIDRAK_TestOpenCL(), 0);
}
