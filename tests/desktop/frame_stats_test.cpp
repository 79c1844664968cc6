// The --stats line sums up each second of frames: rate, CPU time per frame, draw calls.
#include "desktop/frame_stats.h"

#include <gtest/gtest.h>

namespace {

// Fifty-nine frames of 1/60 s add up to about 0.983 s, just short of the second that triggers a
// line. Until then AddFrame returns false, leaves the caller's string alone, and the averages read
// zero.
TEST(FrameStats, SaysNothingUntilASecondHasGathered) {
    desktop::FrameStats stats;
    std::string line;
    for (int i = 0; i < 59; ++i) EXPECT_FALSE(stats.AddFrame(1.0 / 60.0, 0.002, 10, &line));
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(stats.fps(), 0);
}

TEST(FrameStats, SumsUpEachSecondAndStartsAgain) {
    desktop::FrameStats stats;
    std::string line;
    int lines = 0;
    // Draw calls alternate between 10 and 30, so the mean of 20 shows averaging rather than the
    // last frame's value.
    for (int i = 0; i < 50; ++i) lines += stats.AddFrame(0.02, 0.004, i % 2 ? 30 : 10, &line);
    ASSERT_EQ(lines, 1);
    EXPECT_EQ(line, "stats: 50.0 fps, 4.00 ms cpu/frame, 20 draw calls/frame");
    EXPECT_NEAR(stats.fps(), 50.0, 1e-6);
    EXPECT_NEAR(stats.cpuMsPerFrame(), 4.0, 1e-9);
    EXPECT_NEAR(stats.drawCallsPerFrame(), 20.0, 1e-9);

    // The next second counts only its own frames.
    for (int i = 0; i < 4; ++i) lines += stats.AddFrame(0.25, 0.1, 3, &line);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(line, "stats: 4.0 fps, 100.00 ms cpu/frame, 3 draw calls/frame");
}

TEST(FrameStats, BadTimesCountAsNoTime) {
    desktop::FrameStats stats;
    std::string line;
    // The bad frame still counts as a frame but adds nothing: 2 frames in 1 s, 0.5 s / 2 = 250 ms,
    // 2 / 2 = 1 draw call.
    EXPECT_FALSE(stats.AddFrame(-1.0, std::numeric_limits<double>::quiet_NaN(), -5, &line));
    EXPECT_TRUE(stats.AddFrame(1.0, 0.5, 2, &line));
    EXPECT_EQ(line, "stats: 2.0 fps, 250.00 ms cpu/frame, 1 draw calls/frame");
}

}  // namespace
