// Adapter matching and placement on set topologies.
#include <gtest/gtest.h>

#include "AdapterMgr.h"
#include "SoftControl.h"

using namespace vidrak;

namespace {

const d3d9soft::AdapterDesc kIntel{"integrated", 0x8086, 0x1912, true};
const d3d9soft::AdapterDesc kAmd{"discrete", 0x1002, 0x67df, true};
const d3d9soft::AdapterDesc kOther{"other vendor", 0x10de, 0x1b80, true};

struct Placement {
    int adapter;
    int result;
};

// The adapter starts at -1, so a call that chooses no adapter shows as -1 next to SelectAdapter's
// result code.
Placement Place(CAdapterMgr& manager, uint32_t width, uint32_t height) {
    int32_t adapter = -1;
    cl_platform_id platform = nullptr;
    int result = manager.SelectAdapter(width, height, &adapter, &platform);
    return {adapter, result};
}

class AdapterManager : public ::testing::Test {
protected:
    // Resetting the soft device layer after every test keeps one test's topology from leaking into
    // the next SetTopology.
    void TearDown() override { d3d9soft::ResetAll(); }
};

}  // namespace

TEST_F(AdapterManager, IntelEntryMovesFirstAndOtherVendorsOrUnsharedGpusAreLeftOut) {
    d3d9soft::AdapterDesc unshared = kAmd;
    unshared.clSharing = false;
    // With this order, kIntel sits at index 3, and the unshared copy (clSharing false) at index 2.
    // The test expects exactly two entries: index 3 first with platformType 0, then index 0 with
    // platformType 1.
    d3d9soft::SetTopology({kAmd, kOther, unshared, kIntel});
    CAdapterMgr manager;
    ASSERT_EQ(manager.TestOCLPlatform(), 0);
    ASSERT_EQ(manager.AddAdapter(), 0);
    std::vector<AdapterCtx> adapters = manager.Adapters();
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(adapters[0].adapterIndex, 3);
    EXPECT_EQ(adapters[0].platformType, 0);
    EXPECT_EQ(adapters[1].adapterIndex, 0);
    EXPECT_EQ(adapters[1].platformType, 1);
}

TEST_F(AdapterManager, MediumPicturesFillIntelThenTheOthersThenIntelAgain) {
    d3d9soft::SetTopology({kIntel, kAmd});
    CAdapterMgr manager;
    ASSERT_EQ(manager.TestOCLPlatform(), 0);
    ASSERT_EQ(manager.AddAdapter(), 0);
    // Sixteen placements at 1280x1080 go to entry 0, the next two to entry 1, and the one after
    // that to entry 0 again. Entry 0's curThread then reads 17, one per placement it took.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Place(manager, 1280, 1080).adapter, 0);
    EXPECT_EQ(Place(manager, 1280, 1080).adapter, 1);
    EXPECT_EQ(Place(manager, 1280, 1080).adapter, 1);
    EXPECT_EQ(Place(manager, 1280, 1080).adapter, 0);
    EXPECT_EQ(manager.Adapters()[0].curThread, 17);
    EXPECT_EQ(Place(manager, 1280, 720).adapter, 0);  // small: always the first
    EXPECT_EQ(Place(manager, 2560, 1440).adapter, 0);  // large: Intel first, whatever its load
    // Entry 1 took two placements above, so giving one back leaves its curThread at 1.
    manager.GiveBack(1);
    EXPECT_EQ(manager.Adapters()[1].curThread, 1);
}

TEST_F(AdapterManager, LargePictureWithoutIntelFirstHasNoAdapter) {
    d3d9soft::SetTopology({kAmd});
    CAdapterMgr manager;
    ASSERT_EQ(manager.TestOCLPlatform(), 0);
    ASSERT_EQ(manager.AddAdapter(), 0);
    // With a single adapter and no kIntel, the large size yields result 3, while 1920x1080 still
    // lands on entry 0.
    EXPECT_EQ(Place(manager, 2560, 1440).result, 3);
    EXPECT_EQ(Place(manager, 1920, 1080).adapter, 0);
}

TEST_F(AdapterManager, NoQualifyingGpuGivesOneFromBothTests) {
    d3d9soft::SetTopology({kOther});
    CAdapterMgr manager;
    // kOther alone qualifies for neither test, so both report 1 and even a small picture finds no
    // adapter.
    EXPECT_EQ(manager.TestOCLPlatform(), 1);
    EXPECT_EQ(manager.AddAdapter(), 1);
    EXPECT_EQ(Place(manager, 640, 480).result, 3);
}

TEST_F(AdapterManager, OneAdapterModelTakesTheOffscreenCopyPath) {
    d3d9soft::SetTopology({{"slow", 0x8086, 0x0162, true}, kIntel});
    CAdapterMgr manager;
    // Only the entry with device id 0x0162 is expected to take the special path; kIntel at index 1
    // is not.
    EXPECT_TRUE(manager.CheckSpecialAdapter(0));
    EXPECT_FALSE(manager.CheckSpecialAdapter(1));
}
