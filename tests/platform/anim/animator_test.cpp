// The animator: triggers switch states, the clip length and state speed are readable for the
// wait that follows, clips pose the keyed channels only, non-looping clips go on to their next
// state, and controllers and clips load from JSON.
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/resource_loader.h"
#include "tests/platform/render/scratch_resources.h"

using namespace engine;

namespace {

// Runs an Animator inside an Engine and checks which state it is in and how its clip poses the
// objects. The helpers build a clip and a controller in code, and the fixture puts them on an
// object with one child. A trigger is acted on when a frame runs, so the tests set triggers, run
// frames and then read the state. The last two tests do without the fixture: one samples keys
// directly, the other loads a controller and its clip from JSON.
std::shared_ptr<AnimationClip> PopClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 0.5f;
    // After the path come the position, rotation and scale keys. This curve has scale keys alone
    // and doubles the size at 0.25 s.
    clip->curves.push_back({"", {}, {}, {{0.f, {1, 1, 1}}, {0.25f, {2, 2, 2}}, {0.5f, {1, 1, 1}}}});
    clip->curves.push_back({"Door", {}, {{0.f, {0, 0, 0}}, {0.5f, {0, 90, 0}}}, {}});
    return clip;
}

// States list name, clip, speed and next state; transitions list the state they leave, the trigger
// and the state they enter. The Idle trigger is therefore taken only in Animate.
std::shared_ptr<AnimatorController> DoorController() {
    auto idle = std::make_shared<AnimationClip>();
    idle->length = 1.f;
    idle->loop = true;
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Idle";
    c->states = {{"Idle", idle, 1.f, ""}, {"Animate", PopClip(), 2.f, "Idle"}, {"Hold", PopClip(), 1.f, ""}};
    c->transitions = {{"", "Animate", "Animate"}, {"Animate", "Idle", "Idle"}, {"Any", "Hold", "Hold"}};
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* g = engine.scene().CreateObject("Door Frame");
        door = engine.scene().CreateObject("Door", &g->transform());
        door->transform().localPosition = {3, 0, 0};
        animator = g->AddComponent<Animator>();
        animator->SetController(DoorController());
    }
    Engine engine;
    GameObject* door = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, ATriggerSwitchesTheStateSoTheClipLengthAndSpeedCanBeRead) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(0), 1.f);

    animator->SetTrigger("Animate");
    EXPECT_TRUE(animator->IsTriggerSet("Animate"));
    engine.RunFrames(1);  // the routine's wait of one frame
    EXPECT_EQ(animator->currentStateName(), "Animate");
    EXPECT_FALSE(animator->IsTriggerSet("Animate"));  // taken by the transition
    EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(0), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateSpeed(0), 2.f);
    // The animator's own speed multiplies the state's: 2 x 0.5 = 1.
    animator->speed = 0.5f;
    EXPECT_FLOAT_EQ(animator->GetCurrentStateSpeed(0), 1.f);

    LogCapture cap;
    EXPECT_EQ(animator->GetCurrentClipLength(1), 0.f);
    EXPECT_TRUE(cap.Contains("Animator on 'Door Frame': no layer 1 (only layer 0 exists)"));
}

TEST_F(AnimatorTest, TheClipPosesOnlyItsKeyedChannelsAndEndsInItsNextState) {
    Transform& frame = animator->transform();
    frame.localPosition = {7, 0, 0};
    animator->SetTrigger("Animate");
    // Played at speed 2, the 0.5 s clip takes 0.25 s: its scale peak comes at 0.125 s.
    engine.RunFor(0.125 - 1e-9);
    // A frame of 1/60 s moves this clip on by 1/30 s, which is 0.13 of scale or 6 degrees of the
    // door. The tolerances below allow for a sample about one frame off the peak.
    EXPECT_EQ(animator->currentStateName(), "Animate");
    EXPECT_NEAR(frame.localScale.x, 2.f, 0.15f);
    EXPECT_EQ(frame.localPosition, Vec3(7, 0, 0));  // no position keys: left alone
    EXPECT_NEAR(door->transform().localEulerAngles().y, 45.f, 6.f);
    EXPECT_EQ(door->transform().localPosition, Vec3(3, 0, 0));

    // This brings the total to about 0.275 s, past the 0.25 s the clip needs. The Idle clip has no
    // curves, so the final pose stays in place to be checked.
    engine.RunFor(0.15);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(frame.localScale.x, 1.f, 1e-5f);  // the clip's last frame was applied
    EXPECT_TRUE(SameRotation(door->transform().localRotation, Euler(0, 90, 0)));
}

TEST_F(AnimatorTest, TriggersWaitForATransitionAndUnknownOnesAreReported) {
    animator->SetTrigger("Idle");  // no transition from Idle takes it
    engine.RunFrames(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    animator->SetTrigger("Animate");
    engine.RunFrames(1);
    // Animate is entered, and the waiting Idle trigger takes it straight back.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Idle"));

    animator->SetTrigger("Idle");
    // Without this reset the waiting Idle trigger would again end Animate in the frame that enters
    // it.
    animator->ResetTrigger("Idle");
    animator->SetTrigger("Animate");
    engine.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Animate");

    LogCapture cap;
    animator->SetTrigger("Explode");
    animator->Play("Nowhere");
    EXPECT_TRUE(cap.Contains("Animator on 'Door Frame': no trigger named \"Explode\""));
    EXPECT_TRUE(cap.Contains("Animator on 'Door Frame': no state named \"Nowhere\""));
    EXPECT_EQ(animator->currentStateName(), "Animate");
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndReenablingStartsOverFromTheDefault) {
    // Play acts at once, without a frame, and 0.5 is a share of the clip, not seconds: it starts
    // 0.25 s into the 0.5 s clip.
    animator->Play("Hold", 0.5f);
    EXPECT_EQ(animator->currentStateName(), "Hold");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    engine.RunFor(1.0);
    EXPECT_EQ(animator->currentStateName(), "Hold");  // no next state: holds the last frame
    EXPECT_GT(animator->normalizedTime(), 1.f);

    // No frame runs before the object is switched off, so the trigger is still waiting; switching
    // it on again must clear it along with the state.
    animator->SetTrigger("Animate");
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Animate"));

    // A copy starts on its own, animating its own child.
    door->transform().localRotation = Identity();
    // The original's door was just turned back to zero, so the last check would show a copy that
    // turned the original's child instead of its own.
    GameObject* copy = engine.scene().Instantiate(animator->gameObject());
    auto* copied = copy->GetComponent<Animator>();
    copied->SetTrigger("Animate");
    engine.RunFor(0.125);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_GT(copy->FindChild("Door")->transform().localEulerAngles().y, 1.f);
    EXPECT_LT(door->transform().localEulerAngles().y, 1e-3f);
}

TEST(AnimationClip, SamplingIsLinearHoldsAtTheEndsAndTakesKeysInAnyOrder) {
    const std::vector<Vec3Key> keys = {{1.f, {0, 360, 0}}, {0.f, {0, 0, 0}}, {2.f, {10, 360, 0}}};
    EXPECT_EQ(AnimationClip::Sample(keys, -1.f), Vec3(0, 0, 0));
    // 0 and 360 degrees are the same rotation, so blending rotations would give 0 here; blending
    // each angle as a number gives 180.
    EXPECT_EQ(AnimationClip::Sample(keys, 0.5f), Vec3(0, 180, 0));  // angles, not the short way round
    EXPECT_EQ(AnimationClip::Sample(keys, 1.5f), Vec3(5, 360, 0));
    EXPECT_EQ(AnimationClip::Sample(keys, 9.f), Vec3(10, 360, 0));
    EXPECT_EQ(AnimationClip::Sample({}, 1.f), Vec3(0));

    AnimationClip clip;
    clip.curves.push_back({"", {{0.75f, {}}}, {}, {}});
    EXPECT_FLOAT_EQ(clip.duration(), 0.75f);  // no length set: the last key
}

TEST(AnimatorController, LoadsWithItsClipsFromJson) {
    tinttown_test::ScratchResources res;
    res.Write("Animations/Pop.json", R"({"type": "AnimationClip", "fields": {"length": 0.4, "curves": [
        {"scale": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [1, 1, 1]}]}]}})");
    // The first transition leaves out "from", which makes it apply in any state, and the Idle
    // state has no clip at all.
    res.Write("Animations/Door.json", R"({"type": "AnimatorController", "fields": {"defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "Animate", "clip": {"asset": "Animations/Pop"}, "speed": 2, "next": "Idle"}],
        "transitions": [{"trigger": "Animate", "to": "Animate"}, {"from": "Animate", "trigger": "Idle", "to": "Idle"}]}})");
    ResourceLoader loader(res.path());
    auto controller = loader.Load<AnimatorController>("Animations/Door");
    ASSERT_TRUE(controller);
    ASSERT_EQ(controller->states.size(), 2u);
    ASSERT_TRUE(controller->states[1].clip);
    EXPECT_FLOAT_EQ(controller->states[1].clip->duration(), 0.4f);
    EXPECT_TRUE(controller->transitions[0].FromAny());

    Engine e;
    auto* a = e.scene().CreateObject("Box")->AddComponent<Animator>();
    a->SetController(controller);
    a->SetTrigger("Animate");
    e.RunFrames(1);
    EXPECT_EQ(a->currentStateName(), "Animate");
    // Clip length divided by speed is the playing time in seconds: 0.4 / 2 = 0.2.
    EXPECT_FLOAT_EQ(a->GetCurrentClipLength() / a->GetCurrentStateSpeed(), 0.2f);
}
