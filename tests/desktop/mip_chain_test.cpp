// The CPU mip levels: sizes halve to 1 x 1 as GL's do, and each texel averages the block it covers.
#include "desktop/gl/mip_chain.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

TEST(MipChain, EachLevelAveragesTheBlocksOfTheOneBeforeDownToOneTexel) {
    // 4 x 2: two 2 x 2 blocks, black and white with a grey column, and alpha 0 / 255 / 255 / 0.
    const std::vector<uint8_t> image = {
        0, 0, 0, 0,   0, 0, 0, 255, 255, 255, 255, 255, 100, 100, 100, 0,
        0, 0, 0, 255, 0, 0, 0, 0,   255, 255, 255, 0,   100, 100, 100, 255,
    };
    std::vector<uint8_t> level;
    int w = 0, h = 0;
    HalveRgba(image.data(), 4, 2, level, w, h);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(level, (std::vector<uint8_t>{0, 0, 0, 128, 178, 178, 178, 128}));
    std::vector<uint8_t> last;
    HalveRgba(level.data(), w, h, last, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(last, (std::vector<uint8_t>{89, 89, 89, 128}));
}

TEST(MipChain, AnOddSideLeavesItsLastRowOutAndAOneTexelSideStaysOne) {
    // 3 x 1: the third texel has no texel of its own one level down.
    const std::vector<uint8_t> row = {10, 20, 30, 40, 30, 40, 50, 60, 255, 255, 255, 255};
    std::vector<uint8_t> level;
    int w = 0, h = 0;
    HalveRgba(row.data(), 3, 1, level, w, h);
    ASSERT_EQ(w, 1);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(level, (std::vector<uint8_t>{20, 30, 40, 50}));
}

}  // namespace
}  // namespace desktop
