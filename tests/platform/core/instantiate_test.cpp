// Instantiate: what a copy takes from its template (settings, events bound in data, the pose)
// and what it does not (listeners added at run time to the template).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/interned_name.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

using namespace engine;

namespace {
// Instantiates templates and checks which state the copy shares, remaps or leaves behind. Bell
// carries a reflected field and an event that can hold both a call bound by name and a run-time
// listener, so the two kinds can be told apart by their counters. Looper keeps a routine handle as
// a member, to show that a copied component gets no hold on the original's routine. The remaining
// tests cover the pose under different parents and the sharing of name texts.
class Bell : public Component {
  public:
    int tone = 0;
    int rung = 0;   // through the bound operation
    int heard = 0;  // through a run-time listener
    ListenerEvent<> OnRung;
    void Ring() { ++rung; }
    // Registers the name "Ring", which the bound call below uses to reach the method. The counters
    // rung and heard are not registered.
    static void Reflect(TypeBuilder<Bell>& t) {
        t.Field("tone", &Bell::tone).Operation("Ring", &Bell::Ring).Event("OnRung", &Bell::OnRung);
    }
};
TINTTOWN_COMPONENT(Bell);

// Never finishes by itself. It counts before its first wait, so the count is already 1 when the
// starting call returns.
FrameRoutine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await NextFrame{};
    }
}

void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_LT(glm::length(got - want), 1e-4f) << got.x << "," << got.y << "," << got.z;
}
}  // namespace

TEST(InstantiateCopies, TheCloneKeepsDataBoundCallsRemappedAndNoneOfTheOriginalsListeners) {
    Engine e;
    GameObject* templ = e.scene().CreateObject("Bell");
    auto* original = templ->AddComponent<Bell>();
    original->tone = 7;
    // The target is the original itself. In the copy this reference has to point at the cloned
    // Bell, or ringing the clone would raise the original's count.
    original->OnRung.AddPersistentCall({Ref<Component>(original), "Ring", {}});
    // The connection must be kept in a variable: dropping it would remove the listener at once,
    // and the checks on heard would then prove nothing.
    Connection ringing = original->OnRung.AddListener([original] { ++original->heard; });

    GameObject* copy = e.scene().Instantiate(*templ);
    auto* clone = copy->GetComponent<Bell>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->tone, 7);
    EXPECT_EQ(clone->OnRung.ListenerCount(), 1u);  // the bound call only

    clone->OnRung.Invoke();
    EXPECT_EQ(clone->rung, 1);  // the bound call follows the copy
    EXPECT_EQ(original->rung, 0);
    EXPECT_EQ(original->heard, 0);  // the original's handler stays with the original

    // Once the original is gone, the clone's event touches nothing of it.
    e.scene().DestroyImmediate(templ);
    clone->OnRung.Invoke();
    EXPECT_EQ(clone->rung, 2);
    EXPECT_EQ(clone->heard, 0);
}

TEST(InstantiateCopies, TimersAndRoutinesStayWithTheOriginalWhenTheCloneEnds) {
    Engine e;
    GameObject* templ = e.scene().CreateObject("Bell");
    auto* original = templ->AddComponent<Bell>();
    int frames = 0;
    int ticks = 0;
    original->StartRoutine(CountFrames(&frames));
    // 0.125 is exact in binary, so timer and frame steps add up without rounding and each frame
    // brings exactly one tick.
    original->InvokeRepeating([&ticks] { ++ticks; }, 0.125f, 0.125f);

    GameObject* copy = e.scene().Instantiate(*templ);
    e.RunFrames(2, 0.125);
    EXPECT_EQ(frames, 3);  // the first step ran in the start call
    EXPECT_EQ(ticks, 2);   // the copy ticks nothing of its own
    // Disabling and destroying the copy are both moments when a component's routines and timers
    // may be ended. Neither may reach those of the original, which go on from 3 to 5 frames and
    // from 2 to 4 ticks.
    copy->SetActive(false);
    e.scene().DestroyImmediate(copy);
    e.RunFrames(2, 0.125);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(ticks, 4);
}

TEST(InstantiateCopies, TheCloneStartsWhereTheTemplateIsInTheWorldUnlessItKeepsLocalValuesUnderAParent) {
    Engine e;
    GameObject* holder = e.scene().CreateObject("Holder");
    holder->transform().localPosition = Vec3(10, 0, 0);
    holder->transform().localRotation = Euler(0, 90, 0);
    GameObject* templ = e.scene().CreateObject("Nested", &holder->transform());
    templ->transform().localPosition = Vec3(0, 0, 2);
    templ->transform().localRotation = Euler(0, 30, 0);
    GameObject* spot = e.scene().CreateObject("Spot");
    spot->transform().localPosition = Vec3(0, 5, 0);

    // The holder's quarter turn takes the local offset (0, 0, 2) to (2, 0, 0), which added to (10,
    // 0, 0) gives (12, 0, 0).
    const Vec3 worldPos = templ->transform().position();
    const Quat worldRot = templ->transform().rotation();
    ExpectNear(worldPos, Vec3(12, 0, 0));  // +z of the holder is world +x

    // Only a parent with worldPositionStays false changes the pose. Spot is unrotated at (0, 5,
    // 0), so the local (0, 0, 2) lands at (0, 5, 2) and the 30 degree turn stays as it is, without
    // the holder's 90.
    struct Case {
        Transform* parent;
        bool worldPositionStays;
        Vec3 wantPos;
        Quat wantRot;
    } cases[] = {
        {nullptr, false, worldPos, worldRot},  // a root copy keeps the world pose
        {nullptr, true, worldPos, worldRot},
        {&spot->transform(), false, Vec3(0, 5, 2), Euler(0, 30, 0)},  // local values under the parent
        {&spot->transform(), true, worldPos, worldRot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.parent ? "under Spot" : "at the root") << ", stays " << c.worldPositionStays);
        GameObject* copy = e.scene().Instantiate(*templ, c.parent, c.worldPositionStays);
        EXPECT_EQ(copy->Parent(), c.parent ? &c.parent->gameObject() : nullptr);
        ExpectNear(copy->transform().position(), c.wantPos);
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between them, so the limit allows about half a
        // degree.
        EXPECT_GT(std::fabs(glm::dot(copy->transform().rotation(), c.wantRot)), 0.99999f);
    }
}

namespace {
engine::FrameRoutine Forever(int* frames) {
    for (;;) {
        ++*frames;
        co_await engine::NextFrame{};
    }
}
class Looper : public engine::Component {
  public:
    // The counter is written through this pointer on every step, so it must outlive the routine.
    void Begin(int* frames) { running = StartRoutine(Forever(frames)); }
    engine::RoutineField running;
};
TINTTOWN_COMPONENT(Looper);
}  // namespace

TEST(InstantiateCopies, AHandleKeptAsAFieldStaysWithTheOriginal) {
    engine::Engine e;
    engine::GameObject* original = e.scene().CreateObject("looper");
    auto* looper = original->AddComponent<Looper>();
    int frames = 0;
    e.RunFrame();
    looper->Begin(&frames);
    ASSERT_TRUE(looper->running.IsRunning());
    engine::GameObject* clone = e.scene().Instantiate(*original);
    auto* copy = clone->GetComponent<Looper>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->running.IsRunning()) << "the clone runs no routine of its own";
    // The copy's handle is empty, so this must stop nothing. Had the handle been copied along, the
    // call would end the original's routine.
    copy->StopRoutine(copy->running);
    e.RunFrames(2);
    EXPECT_TRUE(looper->running.IsRunning()) << "nothing the clone does stops the original's";
    // One step in the starting call and one in each of the two frames.
    EXPECT_GE(frames, 3);
}

TEST(InstantiateCopies, CopiesShareTheirNamesTextAndTheLastOneToGoFreesIt) {
    Engine engine;
    // Taken once the engine exists, so the later counts measure only the names this test adds.
    const size_t before = InternedName::DistinctCount();
    GameObject* lot = engine.scene().CreateObject("Lot with a long name");
    engine.scene().CreateObject("Sign with a long name", &lot->transform());
    std::vector<GameObject*> copies;
    for (int i = 0; i < 100; ++i) copies.push_back(engine.scene().Instantiate(*lot));
    // The child keeps its plain name in each copy; only the copied root gets the "(Clone)" ending.
    // 100 copies therefore add a single text.
    EXPECT_EQ(InternedName::DistinctCount(), before + 3) << "the two names and the copies' one";
    EXPECT_EQ(copies[7]->name(), "Lot with a long name(Clone)");
    ASSERT_NE(copies[7]->FindChild("Sign with a long name"), nullptr);
    // Compares addresses, not contents: equal strings stored twice would fail here.
    EXPECT_EQ(&copies[7]->FindChild("Sign with a long name")->name(),
              &lot->FindChild("Sign with a long name")->name());

    copies[7]->SetName("Renamed");  // the others keep theirs
    EXPECT_EQ(copies[8]->name(), "Lot with a long name(Clone)");
    EXPECT_EQ(copies[7]->name(), "Renamed");
    for (GameObject* c : copies) engine.scene().DestroyImmediate(c);
    engine.scene().DestroyImmediate(lot);
    // Destroying the roots takes the Sign children along, and "Renamed" goes with its only user,
    // so the count falls back to the start.
    EXPECT_EQ(InternedName::DistinctCount(), before) << "no name is held once its objects are gone";
}
