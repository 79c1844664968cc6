// The window's rest: it starts only after a quiet spell with nothing but idle loops on screen,
// ends on the first input or change, and at rest the pacer spaces frames by the rest period
// and gives the display's rate back at once.
#include "desktop/rest_rate.h"

#include <gtest/gtest.h>

#include "desktop/frame_pacer.h"

namespace {

struct Step {
    double at;
    bool input;
    bool changed;
    bool resting;  // expected after the frame
};

TEST(RestRate, RestsAfterAQuietSpellAndWakesOnInputOrChange) {
    desktop::RestRate rate(2.0);
    const Step steps[] = {
        {0.0, false, false, false},                               // the first frame is never at rest
        {1.75, false, false, false},                              // not quiet long enough
        {2.0, false, false, true},                                // two quiet seconds
        {5.0, false, false, true},   {5.25, true, false, false},  // a key or a click wakes it
        {7.0, false, false, false},  {7.25, false, false, true},
        {7.5, false, true, false},  // a tween or coins on screen wake it too
        {9.25, false, false, false}, {9.5, false, false, true},
    };
    for (const Step& s : steps) {
        rate.Frame(s.at, s.input, s.changed);
        EXPECT_EQ(rate.resting(), s.resting) << "at " << s.at;
    }
}

TEST(RestRate, AnAnimationThatKeepsChangingNeverRests) {
    desktop::RestRate rate(2.0);
    for (int i = 0; i < 600; ++i) {
        rate.Frame(i / 60.0, false, true);
        ASSERT_FALSE(rate.resting()) << "frame " << i;
    }
}

TEST(FramePacer, AtRestFramesComeAtTheRestRateAndTheFullRateReturnsAtOnce) {
    for (bool swapWaits : {false, true}) {
        SCOPED_TRACE(swapWaits);
        desktop::FramePacer pacer(60, swapWaits, 15);
        double t = 0;
        for (int i = 0; i < 10; ++i) t += pacer.WaitBefore(t) + 1.0 / 60.0;
        pacer.SetRest(true);
        std::vector<double> starts;
        for (int i = 0; i < 10; ++i) {
            t += pacer.WaitBefore(t);
            starts.push_back(t);
            t += 0.002;
        }
        for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 15.0, 1e-9);
        pacer.SetRest(false);
        // Woken by input in the middle of a rest period: the next frame runs at once, and the
        // ones after it at the display's rate (or as the swap spaces them, when it waits).
        EXPECT_DOUBLE_EQ(pacer.WaitBefore(t + 0.01), 0.0);
        EXPECT_LE(pacer.WaitBefore(t + 0.011), 1.0 / 60.0);
    }
}

TEST(FramePacer, ARestRateFasterThanTheDisplayIsTheDisplays) {
    desktop::FramePacer pacer(30, false, 120);
    EXPECT_DOUBLE_EQ(pacer.restPeriod(), 1.0 / 30.0);
}

}  // namespace
