// Routines awaiting routines: the parent goes on in the frame its child ends, whatever the
// child's last wait, and a parent whose object goes inactive inside the child's first step
// stops there.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/time.h"

using namespace engine;

namespace {
// Chains of routines write the frame number in which they finish into a shared Track, and the
// tests compare those numbers to show that a waiting routine resumes in the same frame its child
// ends. This is repeated for each kind of wait, both for nested routines and for one awaiting
// another component's handle. The later tests count steps instead, switching the object off around
// a child's start to see which code still runs. Tracks and counters are passed as pointers and
// must outlive the frames that run the routines.
class Host : public Component {};

enum class LastWait { NextFrame, EndOfFrame, Seconds, Until };

std::string Name(LastWait w) {
    switch (w) {
        case LastWait::NextFrame:
            return "next frame";
        case LastWait::EndOfFrame:
            return "end of frame";
        case LastWait::Seconds:
            return "timed";
        case LastWait::Until:
            return "predicate";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}

// Zero stands for "not yet": RunUntilEnded loops on it, and a routine that never got there leaves
// its field at 0.
struct Track {
    uint64_t childEnded = 0;
    uint64_t parentWent = 0;
    uint64_t grandparentWent = 0;
};

// Two waits of the given kind, then the end: the second one is the one that finishes it.
FrameRoutine ChildEndingOn(LastWait wait, Track* t) {
    for (int i = 0; i < 2; ++i) {
        switch (wait) {
            case LastWait::NextFrame:
                co_await NextFrame{};
                break;
            case LastWait::EndOfFrame:
                co_await EndOfFrame{};
                break;
            case LastWait::Seconds:
                co_await WaitForSeconds{0.05f};
                break;
            case LastWait::Until:
                // The predicate is already true, so the wait ends at its first check.
                co_await WaitUntil{[] { return true; }};
                break;
        }
    }
    t->childEnded = Time::frameCount();
}

FrameRoutine ParentOf(LastWait wait, Track* t) {
    co_await ChildEndingOn(wait, t);
    t->parentWent = Time::frameCount();
}

FrameRoutine GrandparentOf(LastWait wait, Track* t) {
    co_await ParentOf(wait, t);
    t->grandparentWent = Time::frameCount();
}

// The handle is taken by value, so the routine keeps its own copy while suspended.
FrameRoutine AwaitHandle(RoutineHandle h, Track* t) {
    co_await h;
    t->parentWent = Time::frameCount();
}

constexpr LastWait kAllWaits[] = {LastWait::NextFrame, LastWait::EndOfFrame, LastWait::Seconds,
                                  LastWait::Until};

void RunUntilEnded(Engine& e, const Track& t) {
    // The limit of 100 frames turns a child that never ends into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 100 && t.childEnded == 0; ++i) e.RunFrame();
    // Extra frames give a late parent time to record its frame, so lateness shows as a larger
    // number rather than as 0.
    e.RunFrames(3);
}
}  // namespace

TEST(RoutineNesting, ParentsGoOnInTheFrameTheirChildEnds) {
    for (LastWait wait : kAllWaits) {
        Engine e;
        Host* host = e.scene().CreateObject("host")->AddComponent<Host>();
        // Moves the frame count off zero before the routine starts, so a recorded frame cannot
        // look like "not yet".
        e.RunFrames(2);
        Track t;
        host->StartRoutine(GrandparentOf(wait, &t));
        RunUntilEnded(e, t);
        ASSERT_NE(t.childEnded, 0u) << Name(wait);
        EXPECT_EQ(t.parentWent, t.childEnded) << Name(wait);
        // Control passes up two levels within one frame: if the child ends in frame 5, both outer
        // routines must record 5, where a frame lost at each level would give 6 and 7.
        EXPECT_EQ(t.grandparentWent, t.childEnded) << Name(wait);
    }
}

TEST(RoutineNesting, AWaiterOnAHandleGoesOnInTheFrameTheRoutineEnds) {
    for (LastWait wait : kAllWaits) {
        Engine e;
        Host* a = e.scene().CreateObject("a")->AddComponent<Host>();
        // The waiter belongs to a different component, so it depends on the awaited routine only
        // through the handle.
        Host* b = e.scene().CreateObject("b")->AddComponent<Host>();
        Track t;
        RoutineHandle awaited = a->StartRoutine(ChildEndingOn(wait, &t));
        b->StartRoutine(AwaitHandle(awaited, &t));
        RunUntilEnded(e, t);
        ASSERT_NE(t.childEnded, 0u) << Name(wait);
        EXPECT_EQ(t.parentWent, t.childEnded) << Name(wait);
    }
}

namespace {
// Switching the object off lets the current step finish, so the first increment still happens.
// With endAtOnce the child then ends normally, which would usually resume its parent; without it
// the child is left suspended. The parent has to stop either way.
FrameRoutine DeactivatesItsObject(GameObject* obj, bool endAtOnce, int* childSteps) {
    obj->SetActive(false);
    ++*childSteps;
    if (endAtOnce) co_return;
    co_await NextFrame{};
    ++*childSteps;  // never reached: it stopped with its object
}

FrameRoutine AwaitsADeactivatingChild(GameObject* obj, bool endAtOnce, int* childSteps, int* parentAfter) {
    co_await DeactivatesItsObject(obj, endAtOnce, childSteps);
    ++*parentAfter;  // never reached: the object went inactive before the parent's step ended
}
}  // namespace

TEST(RoutineNesting, AParentStopsWhenItsObjectIsDeactivatedInItsChildsFirstStep) {
    for (bool endAtOnce : {true, false}) {
        Engine e;
        GameObject* obj = e.scene().CreateObject("host");
        Host* host = obj->AddComponent<Host>();
        int childSteps = 0, parentAfter = 0;
        // The parent's first step and the child's first step both run inside this call, so the
        // handle is already stopped when it is returned, before a frame has run.
        RoutineHandle h =
            host->StartRoutine(AwaitsADeactivatingChild(obj, endAtOnce, &childSteps, &parentAfter));
        EXPECT_FALSE(h.IsRunning()) << endAtOnce;
        EXPECT_EQ(parentAfter, 0) << endAtOnce;
        e.RunFrames(3);
        EXPECT_EQ(childSteps, 1) << endAtOnce;
        EXPECT_EQ(parentAfter, 0) << endAtOnce;
        // Neither the parent nor a suspended child may stay registered.
        EXPECT_EQ(e.routines().RunningCount(), 0u) << endAtOnce;
    }
}

namespace {
// Here the parent itself switches the object off before it awaits, so the child's body must not
// begin: childSteps stays 0, against 1 in the test above.
FrameRoutine StartsChildAfterDeactivating(GameObject* obj, int* childSteps, int* parentAfter) {
    obj->SetActive(false);  // the rest of this step still runs, but starts nothing new
    co_await DeactivatesItsObject(obj, true, childSteps);
    ++*parentAfter;
}
}  // namespace

TEST(RoutineNesting, AStoppedParentStartsNoChild) {
    Engine e;
    GameObject* obj = e.scene().CreateObject("host");
    Host* host = obj->AddComponent<Host>();
    int childSteps = 0, parentAfter = 0;
    host->StartRoutine(StartsChildAfterDeactivating(obj, &childSteps, &parentAfter));
    e.RunFrames(2);
    EXPECT_EQ(childSteps, 0);
    EXPECT_EQ(parentAfter, 0);
    EXPECT_EQ(e.routines().RunningCount(), 0u);
}
