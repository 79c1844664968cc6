// The floating joystick: sizes from the screen width, deflection values, press and release frames.
#include "utilities/input/joystick.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_feed.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/scene_fields.h"

using namespace engine;
using ZUtilities::Joystick;

namespace {
// Fixture with a joystick host beside its base under one canvas, and the stick as a child of the
// base. Every vector the joystick reports is appended to `values`, so the tests check both what
// was reported and how often.
struct JoystickTest : ::testing::Test {
    Engine e;
    RectTransform* base = nullptr;
    RectTransform* stick = nullptr;
    Joystick* joystick = nullptr;
    std::vector<Vec3> values;
    Connections listening;

    void SetUp() override {
        InputFeed::SetScreen(1080, 1920);
        GameObject* canvasGO = e.scene().CreateObject("canvas");
        canvasGO->AddComponent<RectTransform>();
        auto* canvas = canvasGO->AddComponent<Canvas>();
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
        // Two pixels per canvas unit, so a size given in the wrong unit is off by a factor of two.
        canvas->scaleFactorValue = 2.f;
        GameObject* baseGO = e.scene().CreateObject("base", &canvasGO->transform());
        base = baseGO->AddComponent<RectTransform>();
        stick = e.scene().CreateObject("stick", &baseGO->transform())->AddComponent<RectTransform>();
        // The base starts hidden, so a test that finds it active knows that the press showed it.
        baseGO->SetActive(false);

        GameObject* host = e.scene().CreateObject("joystick", &canvasGO->transform());
        joystick = host->AddComponent<Joystick>();
        testsupport::SceneFields data;
        data.refs = {{"base", baseGO}, {"stick", &stick->gameObject()}};
        EXPECT_TRUE(
            data.Apply(*joystick, Json::parse(R"({"sizeToScreenWidth": 0.1, "joystickRT": {"ref": "base"},
            "stickRT": {"ref": "stick"}})")));
        listening.Add(joystick->OnValueChange.AddListener([this](Vec3 v) { values.push_back(v); }));
        e.RunFrame();  // Start measures the sizes
    }
    void Frame(Vec2 pointer) {
        InputFeed::SetPointer(pointer);
        e.RunFrame();
    }
};

// x and y allow for rounding in the division by the radius; z must be exactly zero.
void ExpectVec(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_EQ(got.z, 0.f);
}
}  // namespace

TEST_F(JoystickTest, SizesFollowTheScreenWidthAndTheCanvasScale) {
    // 0.1 of the 1080 px width is 108 px, and divided by the scale factor 2 that is 54 units. The
    // stick's reach is half of the 108 px, so it is also 54, but in pixels.
    EXPECT_FLOAT_EQ(joystick->JoystickSize(), 54.f);  // canvas units: 108 px
    EXPECT_FLOAT_EQ(base->sizeDelta().x, 54.f);
    EXPECT_FLOAT_EQ(base->sizeDelta().y, 54.f);
    EXPECT_FLOAT_EQ(joystick->StickMaxDistance(), 54.f);  // pixels
    EXPECT_FALSE(joystick->IsActive());
}

TEST_F(JoystickTest, DeflectionIsLimitedToTheBaseRadiusAndScaledToTheUnitCircle) {
    const Vec2 press(300, 400);
    InputFeed::SetPointer(press);
    InputFeed::PressPrimary();
    e.RunFrame();
    EXPECT_TRUE(joystick->IsActive());
    EXPECT_TRUE(base->gameObject().activeSelf());
    EXPECT_EQ(Vec2(base->transform().position()), press);  // the base appears under the finger
    ASSERT_EQ(values.size(), 1u);
    ExpectVec(values[0], Vec3(0));  // the press frame reports the zero vector

    Frame(press + Vec2(100, 0));  // beyond the radius: the stick stops 54 px right
    ExpectVec(values.back(), Vec3(1, 0, 0));
    EXPECT_NEAR(stick->transform().position().x, press.x + 54.f, 1e-4f);
    // 27 px of the 54 px reach gives 0.5.
    Frame(press + Vec2(0, 27));
    ExpectVec(values.back(), Vec3(0, 0.5f, 0));
    // Inside the radius the offset is only divided by 54, not normalised, so the length stays
    // below 1 (50 / 54).
    Frame(press + Vec2(-30, -40));  // 50 px: inside the radius
    ExpectVec(values.back(), Vec3(-30.f / 54.f, -40.f / 54.f, 0));
    // The offset is 500 px long; cut to 54 px it becomes (32.4, 43.2), and divided by 54 that is
    // (0.6, 0.8).
    Frame(press + Vec2(300, 400));  // direction kept when shortened
    ExpectVec(values.back(), Vec3(0.6f, 0.8f, 0));
    // One report from the press frame and one from each of the four moves.
    EXPECT_EQ(values.size(), 5u);

    InputFeed::ReleasePrimary();
    Frame(press);
    EXPECT_FALSE(joystick->IsActive());
    EXPECT_FALSE(base->gameObject().activeSelf());
    EXPECT_EQ(values.size(), 5u);  // no final zero
    Frame(press + Vec2(10, 10));
    EXPECT_EQ(values.size(), 5u);  // nothing while released
}

TEST_F(JoystickTest, PressAndReleaseInOneFrameShowsAndHidesAndReportsNothing) {
    InputFeed::Tap(Vec2(500, 500));
    e.RunFrame();
    EXPECT_FALSE(joystick->IsActive());
    EXPECT_FALSE(base->gameObject().activeSelf());
    // The base is hidden again by now, but its position shows that the press was handled before
    // the release.
    EXPECT_EQ(Vec2(base->transform().position()), Vec2(500, 500));
    EXPECT_TRUE(values.empty());
}

TEST_F(JoystickTest, ListenersUnsubscribeAtAnyTime) {
    int other = 0;
    Connection listener = joystick->OnValueChange.AddListener([&](Vec3) { ++other; });
    InputFeed::PressPrimary();
    e.RunFrame();
    listener.Disconnect();
    e.RunFrame();
    EXPECT_EQ(other, 1);
    // The pointer did not move between the two frames, yet the second one reported too: a held
    // press reports without motion.
    EXPECT_EQ(values.size(), 2u);
}

// Uses no fixture, because JoystickTest's SetUp would assign both rectangles.
TEST(JoystickSetup, MissingRectanglesAreReported) {
    Engine e;
    LogCapture cap;
    e.scene().CreateObject("pad")->AddComponent<Joystick>();
    InputFeed::PressPrimary();
    e.RunFrames(2);
    EXPECT_TRUE(cap.Contains("Joystick on 'pad': needs joystickRT and stickRT"));
    // The press fed above was never released, so the input state is reset before the test ends.
    InputFeed::Reset();
}
