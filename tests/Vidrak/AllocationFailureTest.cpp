// An allocation that fails anywhere behind an exported function becomes that function's result,
// never an exception through the C interface. The failures are injected by replacing the global
// allocation functions of this test program: armed on one thread, the n-th allocation from then
// on (or every allocation of at least a given size) throws std::bad_alloc.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "H264Fixtures.h"
#include "SoftControl.h"
#include "XDisplay.h"
#include "vidrak/vidrak.h"

namespace {

thread_local bool t_armed = false;
thread_local long t_untilFailure = 0;      // fail when this reaches 0 (counting down), 0 = not by count
thread_local size_t t_failFromSize = 0;    // fail every allocation of at least this size, 0 = not by size
thread_local bool t_failed = false;

void* Allocate(size_t size) {
    if (t_armed) {
        if ((t_untilFailure > 0 && --t_untilFailure == 0) || (t_failFromSize && size >= t_failFromSize)) {
            t_failed = true;
            throw std::bad_alloc();
        }
    }
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

// Arms the failure for the life of the object.
struct FailAllocation {
    static FailAllocation Nth(long n) { return FailAllocation(n, 0); }
    static FailAllocation FromSize(size_t size) { return FailAllocation(0, size); }
    ~FailAllocation() { t_armed = false; }
    bool Happened() const { return t_failed; }

private:
    FailAllocation(long n, size_t size) {
        t_untilFailure = n;
        t_failFromSize = size;
        t_failed = false;
        t_armed = true;
    }
};

using namespace vidrak_test;

const std::string kIPStream = "--profile main --bframes 0 --ref 1 --weightp 0 --keyint 12 --min-keyint 12 --no-scenecut";

class VidrakAllocationFailure : public ::testing::Test {
protected:
    void SetUp() override { d3d9soft::ResetAll(); }
};

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

TEST_F(VidrakAllocationFailure, EveryFailingAllocationOfADisplayDecodersLifeIsAResult) {
    XvfbDisplay();
    TestWindow window(200, 160);
    std::vector<Bytes> units = SplitAccessUnits(EncodeStream(176, 144, 2, kIPStream));
    CVidrakCreateParam param{0, 176, 144, VIDRAK_CODEC_H264, window.Id()};
    int failures = 0;

    // Creation: each allocation in turn fails, until one creation runs through.
    VIDRAK_HANDLE handle = nullptr;
    for (long n = 1;; ++n) {
        VIDRAK_HANDLE made = reinterpret_cast<VIDRAK_HANDLE>(0x1234);
        int32_t result;
        bool failed;
        {
            FailAllocation fault = FailAllocation::Nth(n);
            result = VIDRAK_Create(&param, &made);
            failed = fault.Happened();
        }
        if (!failed) {
            ASSERT_EQ(result, 0);
            handle = made;
            break;
        }
        ++failures;
        EXPECT_EQ(result, VIDRAK_NO_MEMORY) << "allocation " << n;
        EXPECT_EQ(made, reinterpret_cast<VIDRAK_HANDLE>(0x1234)) << "allocation " << n;
        EXPECT_EQ(d3d9soft::LiveSurfaces(), 0) << "allocation " << n;
    }
    EXPECT_GT(failures, 0);

    // Decoding and refreshing: the export still answers 0 and writes no output.
    Bytes y(176 * 144), u(88 * 72), v(88 * 72);
    for (const Bytes& unit : units) {
        CVidrakFrameIn in{y.data(), u.data(), v.data(), {}, unit.data(), int32_t(unit.size())};
        for (long n = 1;; ++n) {
            CVidrakFrameOut out{};
            int32_t result;
            bool failed;
            {
                FailAllocation fault = FailAllocation::Nth(n);
                result = VIDRAK_DecodeFrame(handle, &in, &out);
                failed = fault.Happened();
            }
            EXPECT_EQ(result, 0) << "allocation " << n;
            EXPECT_EQ(out.ready, 0u) << "allocation " << n;
            if (!failed) break;
            ++failures;
        }
    }
    for (long n = 1;; ++n) {
        int32_t result;
        bool failed;
        {
            FailAllocation fault = FailAllocation::Nth(n);
            result = VIDRAK_Refresh(handle);
            failed = fault.Happened();
        }
        EXPECT_EQ(result, 0) << "allocation " << n;
        if (!failed) break;
    }
    int32_t destroyed;
    {
        FailAllocation fault = FailAllocation::Nth(1);
        destroyed = VIDRAK_Destroy(handle);
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(d3d9soft::LiveSurfaces(), 0);
}

TEST_F(VidrakAllocationFailure, SurfacesThatCannotBeAllocatedFailACopyBackCreation) {
    // Within what H.264 allows, yet more than this host will give: every surface-sized allocation fails.
    CVidrakCreateParam param{0, 1920, 1080, VIDRAK_CODEC_H264, 0};
    ASSERT_EQ(VIDRAK_TestOpenCL(), 0);  // the adapter list is built before the failure is armed
    VIDRAK_HANDLE handle = reinterpret_cast<VIDRAK_HANDLE>(0x1234);
    int32_t result;
    bool failed;
    {
        FailAllocation fault = FailAllocation::FromSize(1920 * 1088);
        result = VIDRAK_Create(&param, &handle);
        failed = fault.Happened();
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(result, VIDRAK_NO_MEMORY);
    EXPECT_EQ(handle, reinterpret_cast<VIDRAK_HANDLE>(0x1234));
    EXPECT_EQ(d3d9soft::LiveSurfaces(), 0);
    ASSERT_EQ(VIDRAK_Create(&param, &handle), 0);
    EXPECT_EQ(VIDRAK_Destroy(handle), 0);
}
