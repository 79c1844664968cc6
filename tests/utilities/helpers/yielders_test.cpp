// Yielders: one shared wait per exact duration, and the shared waits resume when they should.
#include "utilities/helpers/yielders.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

using namespace engine;
using ZUtilities::Yielders;

namespace {
class Host : public Component {};

struct Marks {
    int steps = 0;
    uint64_t frame = 0;
};

FrameRoutine WaitShared(Marks* m, float seconds) {
    ++m->steps;
    co_await Yielders::GetWaitForSeconds(seconds);
    ++m->steps;
    m->frame = Time::frameCount();
}

FrameRoutine WaitEndOfFrame(Marks* m) {
    co_await Yielders::EndOfFrame;
    ++m->steps;
    m->frame = Time::frameCount();
}

FrameRoutine WaitFixedUpdate(Marks* m) {
    co_await Yielders::FixedUpdate;
    ++m->steps;
    m->frame = Time::frameCount();
}
}  // namespace

TEST(Yielders, SameDurationGivesTheSameWaitAndNewDurationsAddOne) {
    const WaitForSeconds& a = Yielders::GetWaitForSeconds(0.37f);
    size_t count = Yielders::CachedCount();
    EXPECT_EQ(&a, &Yielders::GetWaitForSeconds(0.37f));
    EXPECT_EQ(Yielders::CachedCount(), count);
    EXPECT_FLOAT_EQ(a.seconds, 0.37f);

    // Exact comparison: the next float up is a different duration.
    const WaitForSeconds& b = Yielders::GetWaitForSeconds(std::nextafter(0.37f, 1.f));
    EXPECT_NE(&a, &b);
    EXPECT_EQ(Yielders::CachedCount(), count + 1);
}

TEST(Yielders, HandedOutWaitsSurviveTheTableGrowing) {
    const WaitForSeconds& first = Yielders::GetWaitForSeconds(123.25f);
    for (int i = 0; i < 300; ++i) Yielders::GetWaitForSeconds(1000.f + static_cast<float>(i));
    EXPECT_EQ(&first, &Yielders::GetWaitForSeconds(123.25f));
    EXPECT_EQ(first.seconds, 123.25f);
}

TEST(Yielders, NanIsReportedAndWaitsOneFrame) {
    LogCapture cap;
    size_t count = Yielders::CachedCount();
    const WaitForSeconds& w = Yielders::GetWaitForSeconds(std::nanf(""));
    Yielders::GetWaitForSeconds(std::nanf(""));
    EXPECT_EQ(w.seconds, 0.f);
    EXPECT_LE(Yielders::CachedCount(), count + 1);  // NaN never grows the table per call
    EXPECT_EQ(cap.Count("Yielders: a wait of NaN seconds was requested; waiting one frame instead"), 2);
}

TEST(Yielders, SharedWaitsResumeOnTime) {
    Engine e;
    Host* host = e.scene().CreateObject("host")->AddComponent<Host>();
    e.RunFrame();  // frame 1, time 1/60

    // Two routines share the 0.1 s wait; both resume in the first frame at or after 1/60 + 0.1.
    // 0.1f is a hair above 0.1 but stands for it: frame 7 (time 7/60) resumes them, as a reader
    // of the float clock would.
    Marks a, b;
    host->StartRoutine(WaitShared(&a, 0.1f));
    host->StartRoutine(WaitShared(&b, 0.1f));
    e.RunFrames(5);  // frames 2..6
    EXPECT_EQ(a.steps, 1);
    e.RunFrame();  // frame 7
    EXPECT_EQ(a.steps, 2);
    EXPECT_EQ(b.steps, 2);
    EXPECT_EQ(a.frame, 7u);

    Marks zero;
    host->StartRoutine(WaitShared(&zero, 0.f));
    EXPECT_EQ(zero.steps, 1);
    e.RunFrame();
    EXPECT_EQ(zero.steps, 2);  // a 0 s wait lets exactly one frame pass

    Marks end, fixed;
    host->StartRoutine(WaitEndOfFrame(&end));
    host->StartRoutine(WaitFixedUpdate(&fixed));
    EXPECT_EQ(end.steps, 0);
    e.RunFrame();
    EXPECT_EQ(end.steps, 1);
    EXPECT_EQ(fixed.steps, 1);
    EXPECT_EQ(fixed.frame, Time::frameCount());
}
