// The window's loop at the display's rate: frames a swap already spaces are left alone, frames a
// swap does not space are spaced by waits, and a late frame does not make the next ones hurry.
#include "desktop/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

// Runs frames that each take `work` seconds of their own, from t = 0; returns the start times.
std::vector<double> Starts(desktop::FramePacer& pacer, int frames, double work, double& t) {
    std::vector<double> starts;
    for (int i = 0; i < frames; ++i) {
        t += pacer.WaitBefore(t);
        starts.push_back(t);
        t += work;
    }
    return starts;
}

TEST(FramePacer, WithoutVsyncFramesStartOneDisplayPeriodApart) {
    for (double hz : {60.0, 144.0, 0.0}) {  // 0: the display cannot tell, 60 Hz it is
        SCOPED_TRACE(hz);
        desktop::FramePacer pacer(hz, /*swapWaitsForDisplay=*/false);
        const double period = 1.0 / (hz > 0 ? hz : 60.0);
        EXPECT_DOUBLE_EQ(pacer.period(), period);
        double t = 0;
        const auto starts = Starts(pacer, 120, 0.001, t);
        for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], period, 1e-9);
    }
}

TEST(FramePacer, ASwapThatWaitsIsLeftAloneAndOneThatReturnsAtOnceIsPaced) {
    desktop::FramePacer paced(60, /*swapWaitsForDisplay=*/true);
    double t = 0;
    Starts(paced, 300, 1.0 / 60.0, t);  // the swap takes the whole period: nothing to add
    EXPECT_FALSE(paced.pacing());

    desktop::FramePacer ignored(60, /*swapWaitsForDisplay=*/true);
    t = 0;
    const auto starts = Starts(ignored, 120, 0.0002, t);  // vsync asked for, but the swap returns at once
    EXPECT_TRUE(ignored.pacing()) << "within half a second of fast frames";
    EXPECT_NEAR(starts.back() - starts[starts.size() - 2], 1.0 / 60.0, 1e-9);
    EXPECT_LT(t, 1.6) << "120 frames take about two seconds at 60 Hz, not 24 ms";
    EXPECT_GT(t, 1.4);
}

TEST(FramePacer, ALateFrameRestartsTheCadenceInsteadOfHurryingTheNext) {
    desktop::FramePacer pacer(60, /*swapWaitsForDisplay=*/false);
    double t = 0;
    Starts(pacer, 10, 0.001, t);
    t += 0.2;  // a stall of twelve periods
    const auto after = Starts(pacer, 5, 0.001, t);
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_NEAR(after[i] - after[i - 1], 1.0 / 60.0, 1e-9) << "no burst of frames after the stall";
}

}  // namespace
