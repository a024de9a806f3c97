// The largest sizes H.264 allows pass, one macroblock more does not.
#include <gtest/gtest.h>

#include "PictureLimits.h"

// Sizes at the edge must pass and one macroblock (16 samples) past it must fail. The last two
// cases are far beyond any limit, and their width times height overflows 32 bits.
TEST(PictureLimits, TheLargestH264PicturesFitAndOneMacroblockMoreDoesNot) {
    struct Case {
        uint32_t width, height;
        bool fits;
    } cases[] = {
        {1920, 1080, true},   {16880, 16, true},    {16, 16880, true},  {8192, 4352, true}, {4352, 8192, true},
        {16881, 16, false},   {16, 16881, false},   {8192, 4353, false}, {8208, 4352, false},
        {65535, 65535, false}, {0xFFFFFFFFu, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) EXPECT_EQ(vidrak::PictureSizeFits(c.width, c.height), c.fits) << c.width << "x" << c.height;
}
