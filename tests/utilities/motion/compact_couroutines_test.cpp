// The timed-step routine: call order, delays and durations at the 0.001 s threshold, progress steps.
#include "utilities/motion/compact_couroutines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"

using namespace engine;
using ZUtilities::CompactCouroutines;

namespace {
// Runs timed routines on an empty component and records each callback with the frame in which it
// came, so that order, progress and timing can be checked afterwards. The fixture gives every test
// its own engine, host component and record; Step and Mark build callbacks that write into that
// record. A routine runs inside the start call up to its first wait, and the engine's frames drive
// the rest.
class Player : public Component {};

// log and frames get one entry per callback, so they share an index. progress grows only on steps,
// so with a start action in front, step i is progress[i] but frames[i + 1].
struct Calls {
    std::vector<std::string> log;
    std::vector<float> progress;
    std::vector<uint64_t> frames;
};

// Member order matters: the player is created through the engine's scene, so the engine must be
// declared first.
struct CompactTest : ::testing::Test {
    Engine e;
    Player* player = e.scene().CreateObject("player")->AddComponent<Player>();
    Calls c;
    CompactCouroutines::Execution Step() {
        return [this](float t) {
            c.log.push_back("execute");
            c.progress.push_back(t);
            c.frames.push_back(Time::frameCount());
        };
    }
    CompactCouroutines::Callback Mark(std::string what) {
        // The label is captured by value because the callback can run many frames after Mark has
        // returned.
        return [this, what] {
            c.log.push_back(what);
            c.frames.push_back(Time::frameCount());
        };
    }
};
}  // namespace

TEST_F(CompactTest, ZeroDelayAndDurationRunsStartStepAndEndInsideTheStartCall) {
    e.RunFrame();
    CompactCouroutines::StartCompactCoroutine(*player, 0, 0, Step(), Mark("start"), Mark("end"));
    EXPECT_EQ(c.log, (std::vector<std::string>{"start", "execute", "end"}));
    EXPECT_EQ(c.progress, std::vector<float>{1.f});
}

TEST_F(CompactTest, DelaysAndDurationsAtTheThresholdCountAsZero) {
    struct Case {
        float startAfter, duration;
        size_t callsInStartCall;
    };
    // 3 calls mean start, step and end all ran at once; 2 mean start and the step at progress 0,
    // with the duration still open; 0 means the delay is being waited. A time of exactly 0.001 s
    // still counts as zero.
    for (Case k :
         {Case{0.0005f, 0.f, 3}, Case{0.001f, 0.001f, 3}, Case{0.0005f, 0.5f, 2}, Case{0.002f, 0.f, 0}}) {
        c = {};
        CompactCouroutines::StartCompactCoroutine(*player, k.startAfter, k.duration, Step(), Mark("start"),
                                                  Mark("end"));
        EXPECT_EQ(c.log.size(), k.callsInStartCall) << k.startAfter << " " << k.duration;
        // One second outlasts the longest case, so no late callback from it lands in the next
        // case's record.
        e.RunFor(1.0);
    }
}

TEST_F(CompactTest, StepsRunOncePerFrameFromZeroThenOneBeforeTheEnd) {
    e.RunFrame();  // frame 1
    const float start = Time::time();
    CompactCouroutines::StartCompactCoroutine(*player, 0, 0.1f, Step(), Mark("start"), Mark("end"));
    ASSERT_EQ(c.progress.size(), 1u);
    EXPECT_EQ(c.progress[0], 0.f);  // the first step is made at once, at progress 0
    e.RunFrames(20);

    // The step at 1 and the end action come in the first frame whose (float) time reaches
    // start + 0.1; every frame before it made one step below 1.
    uint64_t endFrame = 2;
    while (static_cast<float>(endFrame / 60.0) < start + 0.1f) ++endFrame;
    ASSERT_EQ(c.log.back(), "end");
    // The start is 1/60 and 1/60 + 0.1 is 7/60, right on a frame. Float rounding decides whether
    // frame 7 or 8 ends the routine, so the expected frame is computed instead of written down.
    EXPECT_EQ(c.frames.back(), endFrame);
    EXPECT_EQ(c.progress.back(), 1.f);
    const size_t steps = c.progress.size();
    EXPECT_EQ(steps, endFrame);  // frames 1 .. endFrame-1, then the final step
    // The first step (0) and the last (1) are checked separately. For i = 3 the step falls in
    // frame 4 with progress (3 / 60) / 0.1 = 0.5.
    for (size_t i = 1; i + 1 < steps; ++i) {
        EXPECT_EQ(c.frames[i + 1], i + 1);  // frames[0] is the start action
        EXPECT_NEAR(c.progress[i], (static_cast<float>(i) / 60.f) / 0.1f, 1e-4f) << i;
        EXPECT_LT(c.progress[i], 1.f);
    }
    EXPECT_EQ(c.log.front(), "start");
}

TEST_F(CompactTest, DelayIsWaitedBeforeTheStartAction) {
    e.RunFrame();  // time 1/60
    CompactCouroutines::StartCompactCoroutine(*player, 0.5f, 0.f, Step(), Mark("start"), Mark("end"));
    EXPECT_TRUE(c.log.empty());
    // The delay started at 1/60 s, so it is due at about 0.517 s; this run stops near 0.467 s and
    // the next one passes it.
    e.RunFor(0.45);
    EXPECT_TRUE(c.log.empty());
    e.RunFor(0.1);
    EXPECT_EQ(c.log, (std::vector<std::string>{"start", "execute", "end"}));
    EXPECT_GE(Time::timeAsDouble(), 1.0 / 60 + 0.5);
}

TEST_F(CompactTest, WithoutAStepActionItWaitsTheDurationThenEnds) {
    e.RunFrame();
    CompactCouroutines::StartCompactCoroutine(*player, 0, 0.25f, nullptr, Mark("start"), Mark("end"));
    EXPECT_EQ(c.log, std::vector<std::string>{"start"});
    e.RunFor(0.2);
    EXPECT_EQ(c.log.size(), 1u);
    e.RunFor(0.1);
    EXPECT_EQ(c.log, (std::vector<std::string>{"start", "end"}));
}

TEST_F(CompactTest, EmptyActionsAreSkippedAndAStoppedRoutineNeverEnds) {
    e.RunFrame();
    CompactCouroutines::StartCompactCoroutine(*player, 0, 0, nullptr, nullptr, nullptr);  // nothing to call
    RoutineHandle h =
        CompactCouroutines::StartCompactCoroutine(*player, 0, 0.5f, Step(), nullptr, Mark("end"));
    e.RunFrames(3);
    player->StopRoutine(h);
    e.RunFor(1.0);
    EXPECT_TRUE(std::find(c.log.begin(), c.log.end(), "end") == c.log.end());
    // One step came inside the start call and three from the frames before the stop. The second
    // that followed added none.
    EXPECT_EQ(c.progress.size(), 4u);
}

TEST_F(CompactTest, BuiltRoutineDoesNothingUntilStarted) {
    FrameRoutine r = CompactCouroutines::CompactCoroutine(0, 0, Step(), Mark("start"), Mark("end"));
    EXPECT_TRUE(c.log.empty());
    // With no delay and no duration there is nothing to wait for, so starting the routine runs it
    // to its end within this call.
    player->StartRoutine(std::move(r));
    EXPECT_EQ(c.log.size(), 3u);
}
