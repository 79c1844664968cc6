// The street's overview zoom: the wheel and a pinch move the city camera's pose toward the
// overview pose only while the city shows, the spots' UI hides past the line and comes back,
// and leaving the city zooms back in.
#include "game/city/city_overview.h"

#include <gtest/gtest.h>

#include "game/city/city_drag_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_feed.h"
#include "platform/ui/canvas.h"

namespace {

// At 60 steps a second, the 0.05 s waits in the tests span about three frames, enough for input to
// reach the zoom's target but not for the pose to settle.
constexpr double kStep = 1.0 / 60.0;

// The engine has to stay the first member, and each parent has to come before its children: the
// initializers run in declaration order and call the scene and the parents' transforms.
struct Street {
    engine::Engine e;
    engine::GameObject* street = e.scene().CreateObject("Street");
    engine::GameObject* holder = e.scene().CreateObject("CityHolder", &street->transform());
    engine::GameObject* pose = e.scene().CreateObject("CityPose", &holder->transform());
    engine::GameObject* overview = e.scene().CreateObject("OverviewPose", &holder->transform());
    engine::GameObject* spotCanvas[2] = {e.scene().CreateObject("SpotCanvas", &street->transform()),
                                         e.scene().CreateObject("SpotCanvas", &street->transform())};
    CityDragController* drag = nullptr;
    CityOverview* zoom = nullptr;

    Street() {
        pose->transform().localPosition = {0, 8, -19};
        overview->transform().localPosition = {-30, 18, -22};
        // Turning only the overview pose gives the rotation check something to prove, since
        // matching positions alone would not satisfy it.
        overview->transform().SetLocalEulerAngles({22, 66, 0});
        for (auto* c : spotCanvas) c->AddComponent<engine::Canvas>();
        engine::GameObject* input = e.scene().CreateObject("CityDrag");
        drag = input->AddComponent<CityDragController>();
        drag->cityHolder = engine::Ref<engine::Transform>(&holder->transform());
        zoom = input->AddComponent<CityOverview>();
        zoom->cityPose = engine::Ref<engine::Transform>(&pose->transform());
        zoom->overviewPose = engine::Ref<engine::Transform>(&overview->transform());
        zoom->street = engine::Ref<engine::Transform>(&street->transform());
        zoom->cityDrag = engine::Ref<CityDragController>(drag);
        // One frame passes with the references set, so the components have started before a test
        // feeds any input.
        e.RunFrame(kStep);
    }
    void For(double s) { e.RunFor(s, kStep); }
    // Local positions can be compared directly because both poses are children of the same holder.
    float DistanceToOverview() const {
        return glm::distance(pose->transform().localPosition, overview->transform().localPosition);
    }
};

TEST(CityOverview, TheWheelZoomsOutAndBackWhileTheCityShows) {
    Street s;
    // One wheel step is worth a quarter of the zoom. The target is read here, as the zoom itself
    // may still be on its way.
    engine::InputFeed::Scroll({0, -1});
    s.For(0.05);
    EXPECT_FLOAT_EQ(s.zoom->TargetZoom(), 0.25f);
    engine::InputFeed::Scroll({0, -10});  // far past the end: clamped
    s.For(2);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 1.f);
    EXPECT_LT(s.DistanceToOverview(), 1e-3f);
    EXPECT_TRUE(
        engine::SameRotation(s.pose->transform().localRotation, s.overview->transform().localRotation));
    EXPECT_TRUE(s.zoom->SpotUiHidden());
    for (auto* c : s.spotCanvas) EXPECT_FALSE(c->activeSelf());

    // Ten steps back are worth 2.5, so the zoom ends at 0 only if the earlier overshoot was
    // dropped: an unclamped target of 0.25 + 2.5 = 2.75 would stop at 0.25.
    engine::InputFeed::Scroll({0, 10});
    s.For(2);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 0.f);
    EXPECT_EQ(s.pose->transform().localPosition, engine::Vec3(0, 8, -19)) << "back on the lot's own pose";
    for (auto* c : s.spotCanvas) EXPECT_TRUE(c->activeSelf());
}

TEST(CityOverview, APinchZoomsOutAsTheFingersClose) {
    Street s;
    engine::InputFeed::SetScreen(1080, 1920);
    engine::InputFeed::BeginTouch(1, {140, 960});
    engine::InputFeed::BeginTouch(2, {940, 960});
    // Frames with both fingers down and still give the pinch its starting gap of 800 px, which the
    // moves then halve to 400.
    s.For(0.05);
    engine::InputFeed::MoveTouch(1, {340, 960});
    engine::InputFeed::MoveTouch(2, {740, 960});
    s.For(0.05);
    // 400 px closer of a 1920 px screen, at 2.5 zoom per screen height
    EXPECT_NEAR(s.zoom->TargetZoom(), 400.f / 1920.f * 2.5f, 1e-4f);
    engine::InputFeed::EndTouch(1);
    engine::InputFeed::EndTouch(2);
    s.For(0.05);
}

TEST(CityOverview, DoesNothingOutsideTheCityAndLeavingItZoomsBackIn) {
    Street s;
    s.drag->SetEnabled(false);  // the paint view
    // Four steps are worth a full zoom, so wheel input that got through would show clearly.
    engine::InputFeed::Scroll({0, -4});
    s.For(1);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 0.f);

    s.drag->SetEnabled(true);
    engine::InputFeed::Scroll({0, -4});
    s.For(1);
    // Without a full zoom here, the checks after leaving would pass with nothing to undo.
    ASSERT_FLOAT_EQ(s.zoom->Zoom(), 1.f);
    s.drag->SetEnabled(false);
    // A single frame is enough: leaving the city snaps the zoom back instead of easing it.
    s.For(kStep);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 0.f);
    EXPECT_EQ(s.pose->transform().localPosition, engine::Vec3(0, 8, -19));
    for (auto* c : s.spotCanvas) EXPECT_TRUE(c->activeSelf());
}

// A spot's UI that comes on while the street is zoomed out (the street opened from above, a
// spot's own UI resumed as the city shows) hides too: the overview shows no lot's bar.
TEST(CityOverview, AUiThatComesOnWhileZoomedOutHidesToo) {
    Street s;
    auto* late = s.spotCanvas[1]->GetComponent<engine::Canvas>();
    late->SetEnabled(false);   // off while the city is out of sight, as a suspended one is
    s.drag->SetEnabled(true);  // the city shows
    s.zoom->SetZoom(1.f, /*instant=*/true);
    s.For(0.1);
    ASSERT_TRUE(s.zoom->SpotUiHidden());
    EXPECT_FALSE(s.spotCanvas[0]->activeSelf());
    late->SetEnabled(true);
    s.For(0.1);
    EXPECT_FALSE(s.spotCanvas[1]->activeInHierarchy() && late->isActiveAndEnabled())
        << "a lot's bar over the overview";
    s.zoom->SetZoom(0.f, /*instant=*/true);
    s.For(0.1);
    for (auto* c : s.spotCanvas) EXPECT_TRUE(c->activeSelf());
}

// Neither a drag controller nor a street is set here, so the zoom has to work with the two poses
// alone.
TEST(CityOverview, AZoomAskedForBeforeTheFirstFrameAppliesAtStart) {
    engine::Engine e;
    engine::GameObject* pose = e.scene().CreateObject("CityPose");
    engine::GameObject* overview = e.scene().CreateObject("OverviewPose");
    overview->transform().localPosition = {5, 5, 5};
    auto* zoom = e.scene().CreateObject("Zoom")->AddComponent<CityOverview>();
    zoom->cityPose = engine::Ref<engine::Transform>(&pose->transform());
    zoom->overviewPose = engine::Ref<engine::Transform>(&overview->transform());
    // No frame has run yet, so the request has to be kept until the component starts and then move
    // the pose within that first frame.
    zoom->SetZoom(1.f, /*instant=*/true);
    e.RunFrame(kStep);
    EXPECT_EQ(pose->transform().localPosition, engine::Vec3(5, 5, 5));
}

}  // namespace
