// Frame routines: first step inside the start call, waits, stopping.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

using namespace engine;

namespace {
class Host : public Component {};

struct Probe {
    int steps = 0;
    uint64_t lastFrame = 0;
    double lastTime = 0;
};

FrameRoutine CountFrames(Probe* p) {
    for (;;) {
        ++p->steps;
        p->lastFrame = Time::frameCount();
        co_await NextFrame{};
    }
}

FrameRoutine WaitThenMark(Probe* p, float seconds) {
    ++p->steps;
    co_await WaitForSeconds{seconds};
    ++p->steps;
    p->lastFrame = Time::frameCount();
    p->lastTime = Time::timeAsDouble();
}

class RoutineTest : public ::testing::Test {
  protected:
    Engine engine;
    GameObject* go = engine.scene().CreateObject("host");
    Host* host = go->AddComponent<Host>();
};
}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartCall) {
    Probe p;
    RoutineHandle h = host->StartRoutine(CountFrames(&p));
    EXPECT_EQ(p.steps, 1);
    EXPECT_TRUE(h.IsRunning());
    engine.RunFrame();
    EXPECT_EQ(p.steps, 2);
}

TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrame) {
    Probe p;
    engine.RunFrames(3);
    uint64_t startFrame = Time::frameCount();
    host->StartRoutine(WaitThenMark(&p, 0.f));
    EXPECT_EQ(p.steps, 1);
    engine.RunFrame();
    EXPECT_EQ(p.steps, 2);
    EXPECT_EQ(p.lastFrame, startFrame + 1);
}

TEST_F(RoutineTest, TimedWaitResumesInFirstFrameAtOrAfterDeadline) {
    struct Case {
        double step;
        float seconds;
    };
    for (Case c : {Case{0.1, 0.25f}, Case{1.0 / 60, 1.f}, Case{0.5, 0.5f}, Case{0.3, 0.0001f}}) {
        Engine e;
        Host* h = e.scene().CreateObject("h")->AddComponent<Host>();
        e.RunFrame(c.step);
        Probe p;
        double start = Time::timeAsDouble();
        h->StartRoutine(WaitThenMark(&p, c.seconds));
        int frames = 0;
        while (p.steps < 2 && frames++ < 1000) e.RunFrame(c.step);
        ASSERT_EQ(p.steps, 2);
        double deadline = start + c.seconds;
        EXPECT_GE(p.lastTime, deadline - 1e-9) << c.seconds;
        EXPECT_LT(p.lastTime - c.step, deadline - 1e-9 < start ? start + c.step : deadline) << c.seconds;
    }
}

TEST_F(RoutineTest, StoppedRoutineNeverRunsAgain) {
    enum class How { Handle, Deactivate, Destroy, StopAll };
    for (How how : {How::Handle, How::Deactivate, How::Destroy, How::StopAll}) {
        Engine e;
        GameObject* g = e.scene().CreateObject("g");
        Host* h = g->AddComponent<Host>();
        Probe p;
        RoutineHandle handle = h->StartRoutine(CountFrames(&p));
        e.RunFrame();
        ASSERT_EQ(p.steps, 2);
        switch (how) {
            case How::Handle:
                h->StopRoutine(handle);
                break;
            case How::Deactivate:
                g->SetActive(false);
                break;
            case How::Destroy:
                Scene::Destroy(g);
                break;
            case How::StopAll:
                h->StopAllRoutines();
                break;
        }
        EXPECT_FALSE(handle.IsRunning());
        e.RunFrames(5);
        EXPECT_EQ(p.steps, 2) << static_cast<int>(how);
        if (how == How::Deactivate) {
            g->SetActive(true);
            e.RunFrames(2);
            EXPECT_EQ(p.steps, 2);  // reactivation does not bring it back
        }
    }
}

namespace {
FrameRoutine StopsItself(Probe* p, Component* self, GameObject* obj) {
    ++p->steps;
    co_await NextFrame{};
    ++p->steps;
    obj->SetActive(false);  // deactivates its own object mid-step: only marked
    ++p->steps;             // the rest of this step still runs
    co_await NextFrame{};
    ++p->steps;  // never reached
}

FrameRoutine Child(Probe* p) {
    co_await WaitForSeconds{0.05f};
    ++p->steps;
}

FrameRoutine Parent(Probe* p, Probe* child) {
    co_await Child(child);
    ++p->steps;
}

}  // namespace

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsAfterSuspending) {
    Probe p;
    host->StartRoutine(StopsItself(&p, host, go));
    engine.RunFrames(4);
    EXPECT_EQ(p.steps, 3);
}

TEST_F(RoutineTest, AwaitingASubRoutineWaitsForItsEnd) {
    Probe parent, child;
    host->StartRoutine(Parent(&parent, &child));
    engine.RunFrames(2);
    EXPECT_EQ(child.steps, 0);
    EXPECT_EQ(parent.steps, 0);
    engine.RunFrames(5);
    EXPECT_EQ(child.steps, 1);
    EXPECT_EQ(parent.steps, 1);
}

TEST_F(RoutineTest, WaitUntilAndRequests) {
    // The check mistakes this local class's implicit copy constructor for a routine's parameter.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    struct Request {
        bool done = false;
        bool isDone() const { return done; }
    };
    static Request req;
    req.done = false;
    static int reached = 0;
    reached = 0;
    struct R {
        static FrameRoutine Go() {
            co_await req;
            ++reached;
        }
    };
    host->StartRoutine(R::Go());
    engine.RunFrames(3);
    EXPECT_EQ(reached, 0);
    req.done = true;
    engine.RunFrame();
    EXPECT_EQ(reached, 1);
}

TEST_F(RoutineTest, ARequestAlreadyDoneCostsNoFrame) {
    // Awaiting a request reads like polling isDone before each next-frame wait.
    // The check mistakes this local class's implicit copy constructor for a routine's parameter.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    struct Request {
        bool done = true;
        bool isDone() const { return done; }
    };
    static Request req;
    static uint64_t resumedIn = 0;
    struct R {
        static FrameRoutine Go() {
            co_await req;
            resumedIn = Time::frameCount();
        }
    };
    engine.RunFrames(2);
    resumedIn = 0;
    RoutineHandle h = host->StartRoutine(R::Go());
    EXPECT_EQ(resumedIn, Time::frameCount());  // within the start call
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, InactiveObjectRefusesToStartRoutine) {
    go->SetActive(false);
    Probe p;
    RoutineHandle h = host->StartRoutine(CountFrames(&p));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(p.steps, 0);
}

TEST_F(RoutineTest, RepeatingTimerFirstCallAndPeriod) {
    std::vector<double> calls;
    engine.RunFrame(0.125);  // t = 0.125 (steps exact in binary)
    host->InvokeRepeating([&] { calls.push_back(Time::timeAsDouble()); }, 1.f, 1.f);
    engine.RunFor(3.5, 0.125);  // to t = 3.625
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_DOUBLE_EQ(calls[0], 1.125);
    EXPECT_DOUBLE_EQ(calls[1], 2.125);
    EXPECT_DOUBLE_EQ(calls[2], 3.125);
    Scene::Destroy(go);
    engine.RunFor(3, 0.125);
    EXPECT_EQ(calls.size(), 3u);  // ends with the component
}

TEST_F(RoutineTest, TimedWaitEndsInTheFrameThatReadsTheDeadline) {
    // 30 steps of 1/60 add up to a hair below 0.5 in doubles; the wait must still end there.
    Probe p;
    host->StartRoutine(WaitThenMark(&p, 0.5f));
    engine.RunFrames(29);
    EXPECT_EQ(p.steps, 1);
    engine.RunFrame();
    EXPECT_EQ(p.steps, 2);
    EXPECT_EQ(p.lastFrame, 30u);
}

TEST(RoutineTimedWait, AFloatDurationThatLandsOnAFrameEndsInThatFrame) {
    // k frames of 1/60 s as a float: the float rounds k/60 up about half the time, and the wait
    // must still end in frame k, where the float clock reads the duration. A duration a little
    // past a frame still waits for the next one.
    struct Case {
        float seconds;
        uint64_t frame;
    };
    std::vector<Case> cases;
    for (int k = 1; k <= 99; ++k) cases.push_back({static_cast<float>(k / 60.0), static_cast<uint64_t>(k)});
    cases.push_back({0.1f, 6});
    cases.push_back({static_cast<float>(6.01 / 60.0), 7});
    cases.push_back({static_cast<float>(59.999 / 60.0), 60});
    for (Case c : cases) {
        Engine e;
        Host* h = e.scene().CreateObject("h")->AddComponent<Host>();
        Probe p;
        h->StartRoutine(WaitThenMark(&p, c.seconds));  // at game time 0
        while (p.steps < 2 && Time::frameCount() < 200) e.RunFrame(1.0 / 60.0);
        EXPECT_EQ(p.lastFrame, c.frame) << c.seconds;
        EXPECT_GE(Time::time(), c.seconds) << c.seconds;  // the float clock agrees
    }
}

TEST_F(RoutineTest, AComponentStopsOnlyItsOwnRoutines) {
    Host* other = engine.scene().CreateObject("other")->AddComponent<Host>();
    Probe p;
    RoutineHandle h = host->StartRoutine(CountFrames(&p));
    {
        LogCapture log;
        RoutineHandle borrowed = h;
        other->StopRoutine(borrowed);
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    EXPECT_TRUE(h.IsRunning());
    engine.RunFrame();
    EXPECT_EQ(p.steps, 2);
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
}

// Stopping by owner keeps count of each component's routines: ended ones and slots taken over
// by another component must neither hide a live routine nor stop a stranger's.
TEST_F(RoutineTest, StopAllRoutinesFindsEveryLiveRoutineAfterOthersEndedAndSlotsWereReused) {
    Host* other = engine.scene().CreateObject("other")->AddComponent<Host>();
    Probe shortA, shortB, longA, longB, mine1, mine2;
    host->StartRoutine(WaitThenMark(&shortA, 0.f));
    host->StartRoutine(WaitThenMark(&shortB, 0.f));
    host->StartRoutine(CountFrames(&longA));
    engine.RunFrame();                         // the two short ones end; their slots are free
    other->StartRoutine(CountFrames(&longB));  // takes one of them
    host->StartRoutine(CountFrames(&mine1));   // and the other
    host->StartRoutine(CountFrames(&mine2));   // a new slot
    engine.RunFrame();
    host->StopAllRoutines();
    const int a = longA.steps, m1 = mine1.steps, m2 = mine2.steps, b = longB.steps;
    engine.RunFrames(3);
    EXPECT_EQ(longA.steps, a);
    EXPECT_EQ(mine1.steps, m1);
    EXPECT_EQ(mine2.steps, m2);
    EXPECT_EQ(longB.steps, b + 3) << "another component's routine goes on";
    // Started again after the stop: stopped again by the next one.
    Probe again;
    host->StartRoutine(CountFrames(&again));
    host->StopAllRoutines();
    engine.RunFrames(2);
    EXPECT_EQ(again.steps, 1);
}
