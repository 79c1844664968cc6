// The tutorial manager: the single instance taken every frame, and its step list from scene data,
// which nothing runs.
#include "casual_kit/tutorial/tutorial_manager.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "tests/support/scene_fields.h"

using namespace engine;
using ZCasualGameKit::TutorialManager;

namespace {
// A component that scene data can refer to by name: its event can serve as a step's satisfying
// event and its operation as a step's listener. The two are not connected here, so calls rises
// only if something runs Count.
class StepProbe : public Component {
  public:
    int calls = 0;
    ListenerEvent<> OnTapped;
    void Count() { ++calls; }
    static void Reflect(TypeBuilder<StepProbe>& t) {
        // These strings must match the "Count" and "OnTapped" used in the JSON below.
        t.Operation("Count", &StepProbe::Count).Event("OnTapped", &StepProbe::OnTapped);
    }
};
TINTTOWN_COMPONENT(StepProbe);
}  // namespace

TEST(TutorialManager, TakesTheInstanceEveryFrame) {
    Engine e;
    auto* a = e.scene().CreateObject("A")->AddComponent<TutorialManager>();
    // Compared with a rather than with null, since the static Instance may hold something from
    // before this test.
    EXPECT_NE(TutorialManager::Instance.get(), a);  // not at creation
    e.RunFrame();
    EXPECT_EQ(TutorialManager::Instance.get(), a);
    auto* b = e.scene().CreateObject("B")->AddComponent<TutorialManager>();
    e.RunFrame();
    EXPECT_EQ(TutorialManager::Instance.get(), b);  // updated after A
    Scene::Destroy(&b->gameObject());
    // Two frames allow for the destruction taking effect only at the end of the first; A's update
    // then takes the instance back.
    e.RunFrame();
    e.RunFrame();
    EXPECT_EQ(TutorialManager::Instance.get(), a);
}

TEST(TutorialManager, ReadsItsStepsFromSceneDataAndRunsNone) {
    Engine e;
    GameObject* button = e.scene().CreateObject("BuyButton");
    auto* probe = button->AddComponent<StepProbe>();
    GameObject* hand = e.scene().CreateObject("Hand");
    auto* manager = e.scene().CreateObject("Tutorial")->AddComponent<TutorialManager>();
    testsupport::SceneFields fields;
    // Keys are the "ref" names in the JSON. Button and hand are game objects, while probe is the
    // component itself, as the target of an operation.
    fields.refs["button"] = button;
    fields.refs["probe"] = probe;
    fields.refs["hand"] = hand;
    // The first step gives saveProgress the opposite of its default, so the check below passes
    // only if the value was really read. The empty second step shows the defaults.
    ASSERT_TRUE(fields.Apply(*manager, Json::parse(R"({"tutorialSteps": [
        {"executeAfter": 1.5, "objectsToHighlight": [{"ref": "button"}], "swipeBetweenPoints": [{"ref": "hand"}],
         "displayTextBubble": true, "textBubbleText": "Tap to buy", "saveProgress": false,
         "forceEndAfterDuration": true, "forceEndAfter": 4,
         "stepSatisfiedEvents": [{"GO": {"ref": "button"}, "ComponentName": "StepProbe", "EventName": "OnTapped"}],
         "onStepStarted": [{"target": {"ref": "probe"}, "operation": "Count", "args": []}]},
        {}]})")))
        << (fields.errors.empty() ? "" : fields.errors[0]);
    // Asserted, because the checks below index both steps.
    ASSERT_EQ(manager->tutorialSteps.size(), 2u);
    const auto& s = manager->tutorialSteps[0];
    EXPECT_FLOAT_EQ(s.executeAfter, 1.5f);
    EXPECT_EQ(s.objectsToHighlight.at(0).get(), button);
    // The reference names a game object, but the field ends up holding its transform.
    EXPECT_EQ(s.swipeBetweenPoints.at(0).get(), &hand->transform());
    EXPECT_TRUE(s.displayTextBubble);
    EXPECT_EQ(s.textBubbleText, "Tap to buy");
    EXPECT_FALSE(s.saveProgress);
    EXPECT_TRUE(s.forceEndAfterDuration);
    EXPECT_FLOAT_EQ(s.forceEndAfter, 4.f);
    ASSERT_EQ(s.stepSatisfiedEvents.size(), 1u);
    EXPECT_EQ(s.stepSatisfiedEvents[0].ComponentName, "StepProbe");
    EXPECT_EQ(s.stepSatisfiedEvents[0].EventName, "OnTapped");
    EXPECT_EQ(s.onStepStarted.ListenerCount(), 1u);
    // The second step keeps the record's defaults.
    EXPECT_TRUE(manager->tutorialSteps[1].saveProgress);
    EXPECT_FLOAT_EQ(manager->tutorialSteps[1].executeAfter, 0.f);

    // Five seconds is well past the first step's executeAfter of 1.5, so a step that started by
    // itself would have called Count. Invoking OnTapped then tries the event that the step names.
    e.RunFor(5);
    probe->OnTapped.Invoke();
    EXPECT_EQ(probe->calls, 0);  // nothing in the kit starts, satisfies or fires a step
}
