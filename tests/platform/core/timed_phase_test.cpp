// Timed phases: progress from the recorded start, 0 in the frame the phase begins, no step at
// progress 1, the exact end value set after, clamped only when asked, no allocation per step.
#include "platform/core/timed_phase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "support/counting_allocator.h"

using namespace engine;

namespace {
class Host : public Component {};
constexpr double kStep = 0.125;  // exact in binary: the frames land on known progress values

struct Tween {
    std::vector<float> steps;  // progress of every step made
    float value = -1;          // what the routine shows
    bool ended = false;
};

// The idiom every animation phase of the game follows.
FrameRoutine Animate(Tween* t, float duration) {
    for (auto phase = TimedPhase::Begin(duration); phase.Running(); co_await NextFrame{}) {
        t->steps.push_back(phase.Progress());
        t->value = 10 * phase.Progress();
    }
    t->value = 10;
    t->ended = true;
}

class TimedPhaseTest : public ::testing::Test {
  protected:
    Engine engine;
    Host* host = engine.scene().CreateObject("host")->AddComponent<Host>();
};
}  // namespace

TEST_F(TimedPhaseTest, StepsFromZeroInTheFirstFrameAndEndsOnTheExactEndValue) {
    engine.RunFrames(5, kStep);  // the phase begins later than the clock's start
    Tween t;
    host->StartRoutine(Animate(&t, 0.5f));
    ASSERT_EQ(t.steps.size(), 1u);
    EXPECT_EQ(t.steps[0], 0.f);  // the first step, inside the start call
    engine.RunFrames(3, kStep);
    EXPECT_FALSE(t.ended);
    engine.RunFrame(kStep);  // now = start + 0.5: the phase is over, no step at 1
    EXPECT_TRUE(t.ended);
    ASSERT_EQ(t.steps.size(), 4u);
    for (size_t i = 1; i < t.steps.size(); ++i) EXPECT_NEAR(t.steps[i], 0.25f * i, 1e-5f);
    EXPECT_LT(t.steps.back(), 1.f);
    EXPECT_EQ(t.value, 10.f);
}

TEST_F(TimedPhaseTest, ADurationOfZeroOrLessMakesNoStep) {
    for (float duration : {0.f, -1.f}) {
        SCOPED_TRACE(duration);
        Tween t;
        host->StartRoutine(Animate(&t, duration));
        EXPECT_TRUE(t.steps.empty());
        EXPECT_TRUE(t.ended);  // straight to the end value, within the start call
        EXPECT_EQ(t.value, 10.f);
    }
}

TEST_F(TimedPhaseTest, ProgressIsUnclampedAndClampedCutsItToZeroToOne) {
    engine.RunFrames(8, kStep);
    const float now = Time::time();
    struct Case {
        float startsAgo, duration, progress, clamped;
        bool running;
    } cases[] = {
        {0.f, 2.f, 0.f, 0.f, true},     // begins now
        {1.f, 2.f, 0.5f, 0.5f, true},   // half way
        {1.f, 0.5f, 2.f, 1.f, false},   // past its end: extrapolates
        {-1.f, 2.f, -0.5f, 0.f, true},  // not begun yet
        {2.f, 2.f, 1.f, 1.f, false},    // ends now
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "began " << c.startsAgo << " s ago, lasting " << c.duration);
        TimedPhase phase(now - c.startsAgo, c.duration);
        EXPECT_FLOAT_EQ(phase.Progress(), c.progress);
        EXPECT_FLOAT_EQ(phase.Clamped(), c.clamped);
        EXPECT_EQ(phase.Running(), c.running);
    }
}

TEST_F(TimedPhaseTest, ThePreciseOneReadsTheDoubleClockAfterHoursOfPlay) {
    engine.RunFrame(36000.0);  // ten hours: the float clock moves in steps of about 4 ms
    const auto precise = PreciseTimedPhase::Begin(1.0);
    const auto coarse = TimedPhase::Begin(1.f);
    engine.RunFrame(0.001);
    EXPECT_NEAR(precise.Progress(), 0.001, 1e-9);
    EXPECT_NE(coarse.Progress(), 0.001f);  // the float clock has not moved, or moved a whole step
}

TEST_F(TimedPhaseTest, SteppingAPhaseAllocatesNothing) {
#ifdef TINTTOWN_NO_ALLOCATION_COUNT
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#else
    Tween t;
    t.steps.reserve(128);
    host->StartRoutine(Animate(&t, 100.f));
    engine.RunFrames(3, kStep);  // settle the frame loop's own buffers
    bench::AllocationCount count;
    engine.RunFrames(60, kStep);
    EXPECT_EQ(count.made(), 0);
    EXPECT_EQ(t.steps.size(), 64u);
#endif
}

TEST(TimedPhaseEnd, APhaseOfWholeFramesEndsInTheFrameItsDurationIsReached) {
    // Phases of 1..60 frames at 60 Hz begun at each of 90 frames: each makes exactly its
    // number of steps and is over in the frame after the last, as a timed wait resumes then.
    constexpr int kStarts = 90, kLongest = 60;
    constexpr double kFrame = 1.0 / 60.0;
    Engine engine;
    engine.RunFrames(7, kFrame);  // the clock does not start from zero
    std::vector<TimedPhase> coarse;
    std::vector<PreciseTimedPhase> precise;
    std::vector<int> began, frames;
    int lateOrEarly[2] = {0, 0};
    for (int f = 0; f <= kStarts + kLongest; ++f) {
        for (size_t i = 0; i < began.size(); ++i) {
            const bool running = f < began[i] + frames[i];
            lateOrEarly[0] += coarse[i].Running() != running;
            lateOrEarly[1] += precise[i].Running() != running;
        }
        if (f < kStarts)
            for (int n = 1; n <= kLongest; ++n) {
                coarse.push_back(TimedPhase::Begin(float(n * kFrame)));
                precise.push_back(PreciseTimedPhase::Begin(n * kFrame));
                began.push_back(f);
                frames.push_back(n);
            }
        engine.RunFrame(kFrame);
    }
    EXPECT_EQ(lateOrEarly[0], 0) << "frames where a TimedPhase ran on or stopped early";
    EXPECT_EQ(lateOrEarly[1], 0) << "frames where a PreciseTimedPhase ran on or stopped early";
}
