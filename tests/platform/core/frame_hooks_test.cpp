// The per-frame hooks reach every component whose type has them, however the type got them:
// declared itself, inherited from a base in between, or unknown to the registry.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace {

int updates = 0;
int lateUpdates = 0;

class Ticking : public engine::Component {
  public:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};
class InheritsTicking : public Ticking {};
class Quiet : public engine::Component {};
class Unregistered : public engine::Component {
  public:
    void Update() override { ++updates; }
};

TINTTOWN_COMPONENT(Ticking);
TINTTOWN_COMPONENT(InheritsTicking);
TINTTOWN_COMPONENT(Quiet);

TEST(FrameHooks, EveryTypeWithAHookGetsItAndTheRegistryKnowsWhich) {
    EXPECT_TRUE(engine::Registry::Of<Ticking>()->hasUpdate);
    EXPECT_TRUE(engine::Registry::Of<InheritsTicking>()->hasLateUpdate);
    EXPECT_FALSE(engine::Registry::Of<Quiet>()->hasUpdate);
    EXPECT_FALSE(engine::Registry::Of<Quiet>()->hasLateUpdate);

    engine::Engine e;
    engine::GameObject* g = e.scene().CreateObject("g");
    g->AddComponent<Ticking>();
    g->AddComponent<InheritsTicking>();
    for (int i = 0; i < 100; ++i) g->AddComponent<Quiet>();
    g->AddComponent<Unregistered>();
    updates = lateUpdates = 0;
    e.RunFrames(3);
    EXPECT_EQ(updates, 3 * 3);
    EXPECT_EQ(lateUpdates, 2 * 3);

    g->SetActive(false);
    e.RunFrames(2);
    EXPECT_EQ(updates, 9) << "inactive objects get no hooks";
}

// Sleeps after a given number of Updates, counting them; woken from outside.
class Napping : public engine::Component {
  public:
    int calls = 0;
    int awakeFor = 2;
    void Update() override {
        if (++calls >= awakeFor) SleepUpdates();
    }
};
TINTTOWN_COMPONENT(Napping);

TEST(FrameHooks, ASleepingComponentGetsNoUpdateUntilWokenAndItsNeighboursKeepTheirs) {
    engine::Engine e;
    engine::GameObject* g = e.scene().CreateObject("g");
    auto* napping = g->AddComponent<Napping>();
    g->AddComponent<Ticking>();
    updates = 0;
    e.RunFrames(5);
    EXPECT_EQ(napping->calls, 2) << "asleep after its second Update";
    EXPECT_TRUE(napping->updatesAsleep());
    EXPECT_EQ(updates, 5) << "the component beside it is called every frame";

    // Woken and put to sleep again within the same frame, and woken twice: listed once.
    napping->WakeUpdates();
    napping->SleepUpdates();
    napping->WakeUpdates();
    napping->WakeUpdates();
    napping->awakeFor = 100;
    e.RunFrames(3);
    EXPECT_EQ(napping->calls, 5) << "one Update a frame once woken";
    EXPECT_EQ(updates, 8);

    // Asleep while its object is inactive, woken while inactive: called once active again.
    napping->SleepUpdates();
    g->SetActive(false);
    e.RunFrame();
    napping->WakeUpdates();
    e.RunFrame();
    EXPECT_EQ(napping->calls, 5);
    g->SetActive(true);
    e.RunFrame();
    EXPECT_EQ(napping->calls, 6);
}

}  // namespace
