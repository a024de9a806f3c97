/*
 * Checks that the code read by QB_GetLastError is kept per thread, that a thread which never
 * stored one reads 0, and that a successful QB_Startup leaves an earlier code in place.
 */
#include <gtest/gtest.h>

#include <thread>

#include "exports/LastError.h"
#include "quenbry/quenbry.h"

namespace {

TEST(LastErrorTest, EachThreadReadsItsOwnCode) {
    int32_t first = 1, second = 1, fresh = 1;
    std::thread a([&] {
        SetSdkLastError(QB_ERROR_TIMEOUT);
        // The pause lets both threads store their codes before either one reads, so a shared slot
        // would show up as a wrong value.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        first = QB_GetLastError();
    });
    std::thread b([&] {
        SetSdkLastError(QB_ERROR_INVALID_HANDLE);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        second = QB_GetLastError();
    });
    a.join();
    b.join();
    std::thread c([&] { fresh = QB_GetLastError(); });
    c.join();
    EXPECT_EQ(first, QB_ERROR_TIMEOUT);
    EXPECT_EQ(second, QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(fresh, 0) << "a thread that never failed reads 0";
}

TEST(LastErrorTest, SuccessDoesNotClearTheCode) {
    SetSdkLastError(-1);
    ASSERT_EQ(QB_Startup(1), 1);
    EXPECT_EQ(QB_GetLastError(), -1);
    QB_Cleanup();
}

}  // namespace
