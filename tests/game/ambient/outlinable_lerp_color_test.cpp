// OutlinableLerpColor: the back-and-forth sweep timeline, the first-enabling-only pulse, own
// material instances, and a sweep of no length that must not freeze the frame loop.
#include "game/ambient/outlinable_lerp_color.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "tests/support/scene_fields.h"

using namespace engine;

namespace {

// Runs the sweep on a parent object and its child in an engine scene and compares the first
// material color of both renderers with a timeline. Both renderers begin with one shared material,
// so a test can tell a renderer's own instance from a change to the shared one. AddPulse leaves
// the object inactive with its fields set; the test then activates it, which starts the sweep, and
// runs frames to move the game time on.
class OutlineTest : public ::testing::Test {
  protected:
    Engine e;
    std::shared_ptr<Material> outline = std::make_shared<Material>("Outline", kWhite, "outline");
    GameObject* go = e.scene().CreateObject("DoorOutline");
    GameObject* child = e.scene().CreateObject("Frame", &go->transform());
    MeshRenderer* own = go->AddComponent<MeshRenderer>();
    MeshRenderer* below = child->AddComponent<MeshRenderer>();
    OutlinableLerpColor* pulse = nullptr;

    void SetUp() override {
        own->SetMaterials({outline});
        below->SetMaterials({outline});
    }
    // The component is added while the object is inactive so that its fields are set before
    // the first enabling, as the scene loader does.
    void AddPulse(Json fields) {
        go->SetActive(false);
        pulse = go->AddComponent<OutlinableLerpColor>();
        testsupport::SceneFields data;
        ASSERT_TRUE(data.Apply(*pulse, fields));
    }
    Color ColorOf(MeshRenderer* r) { return r->materials()[0]->color; }
    static void ExpectNear(Color a, Color b, const std::string& what) {
        EXPECT_LT(glm::distance(a, b), 1e-3f)
            << what << ": (" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ")";
    }
    // The slack of 1e-6 absorbs rounding in the summed frame times. An extra frame would move a
    // half-second sweep on by 1/30, far outside the color tolerance of 1e-3.
    void RunBelow(double t) {
        while (Time::timeAsDouble() < t - 1e-6) e.RunFrame();
    }
};

TEST_F(OutlineTest, SweepsBackAndForthOnceEveryHalfSecond) {
    AddPulse({{"color1", {1, 0, 0, 1}}, {"color2", {0, 0, 1, 1}}, {"speed", 0.5}});
    e.RunFrame();
    const double start = Time::timeAsDouble();
    go->SetActive(true);  // enabled now: the first sweep starts at `start`
    ASSERT_EQ(pulse->Renderers().size(), 2u);
    // With speed 0.5 one sweep takes half a second. At 0.25 s red has fallen to 0.5 and blue has
    // risen to 0.5, at 0.5 s the color is color2, and at 1.0 s it is back at color1.
    const struct {
        double at;
        Color expected;
    } marks[] = {{0.25, {0.5f, 0, 0.5f, 1}},
                 {0.5, {0, 0, 1, 1}},
                 {0.75, {0.5f, 0, 0.5f, 1}},
                 {1.0, {1, 0, 0, 1}},
                 {1.25, {0.5f, 0, 0.5f, 1}}};
    for (auto m : marks) {
        RunBelow(start + m.at);
        ExpectNear(ColorOf(own), m.expected, "own at " + std::to_string(m.at));
        ExpectNear(ColorOf(below), m.expected, "child at " + std::to_string(m.at));
    }
    EXPECT_EQ(outline->color, kWhite) << "the shared material keeps its color";
}

TEST_F(OutlineTest, HidingAndShowingAgainLeavesTheColorsWhereTheyWere) {
    AddPulse({{"color1", {1, 0, 0, 1}}, {"color2", {0, 0, 1, 1}}, {"speed", 0.5}});
    go->SetActive(true);
    // 0.3 s falls inside the first sweep, so the frozen color is a blend of both ends. A sweep
    // that restarted or went on would show as a different color.
    e.RunFor(0.3);
    go->SetActive(false);
    const Color frozen = ColorOf(own);
    e.RunFor(0.2);
    go->SetActive(true);
    e.RunFor(1.0);
    EXPECT_EQ(ColorOf(own), frozen);

    // Disabling the component alone stops only the first sweep, which has already given way.
    pulse->SetEnabled(false);
    pulse->SetEnabled(true);
    e.RunFor(0.1);
    EXPECT_EQ(ColorOf(own), frozen);
}

TEST_F(OutlineTest, RenderersOfInactiveChildrenAreNotCollected) {
    child->SetActive(false);
    AddPulse({{"color1", {1, 0, 0, 1}}, {"color2", {0, 1, 0, 1}}});
    go->SetActive(true);
    ASSERT_EQ(pulse->Renderers().size(), 1u);
    e.RunFor(0.6);
    // Compares the material pointer, not the color: the child still holds the very object handed
    // out in SetUp.
    EXPECT_EQ(below->sharedMaterial(), outline.get()) << "never given an instance";
}

TEST_F(OutlineTest, ZeroSpeedChangesColorOncePerFrameInsteadOfFreezing) {
    AddPulse({{"color1", {1, 0, 0, 1}}, {"color2", {0, 0, 1, 1}}, {"speed", 0}});
    LogCapture log;
    go->SetActive(true);
    EXPECT_EQ(log.ErrorCount(), 1);
    // A sweep of no length ends within the activation call, so the color is already color2 here.
    // Each later frame flips it once: red, then blue.
    EXPECT_EQ(ColorOf(own), Color(0, 0, 1, 1));
    e.RunFrame();
    EXPECT_EQ(ColorOf(own), Color(1, 0, 0, 1));
    e.RunFrame();
    EXPECT_EQ(ColorOf(own), Color(0, 0, 1, 1));
}

}  // namespace
