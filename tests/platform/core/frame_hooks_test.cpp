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

}  // namespace
