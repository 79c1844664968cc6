// MainCameraController: the timelines of the city and paint-view switches (loading panel, jump,
// framing request, events and callbacks), the instant city switch, delays, scene bindings, and a
// jump made while the view-framing camera still blends.
#include "game/camera/main_camera_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_element_group.h"
#include "tests/support/scene_fields.h"
#include "utilities/camera/global_cam_man.h"
#include "utilities/camera/z_camera.h"
#include "utilities/camera/z_camera_view.h"

using namespace engine;
using ZUtilities::GlobalCamMan;
using ZUtilities::ZCameraView;

namespace {

// The fixture builds a camera object, two poses, a view to frame and a loading panel, and fills a
// MainCameraController's fields with them. What the controller does is recorded in two lists:
// requests sent through GlobalCamMan go to framings with the game time they were made, and events
// and callbacks go to events in the order they arrive. Tests start a switch, run frames until a
// condition holds, and compare the lists and the camera's pose. Steps are timed from the frame in
// which the step before was seen, so each interval is checked by itself.
struct FramingRequest {
    ZCameraView* view;
    float delay;
    float duration;
    double at;
};

// Members are initialised in the order they are declared: the engine has to come before the
// objects made in its scene, and each object before the component added to it.
class CameraControllerTest : public ::testing::Test {
  protected:
    Engine e;
    GameObject* camGO = e.scene().CreateObject("Main Camera");
    GameObject* paintPose = e.scene().CreateObject("PaintPose");
    GameObject* cityPose = e.scene().CreateObject("CityPose");
    GameObject* houseView = e.scene().CreateObject("HouseView");
    GameObject* loadingGO = e.scene().CreateObject("Loading");
    UIElementGroup* loading = loadingGO->AddComponent<UIElementGroup>();
    ZCameraView* paintView = houseView->AddComponent<ZCameraView>();
    MainCameraController* cam = nullptr;
    std::vector<FramingRequest> framings;
    Connections listening;
    std::vector<std::string> events;

    void SetUp() override {
        // GlobalCamMan is reached through static calls and outlives a test, so it is reset here
        // and again in TearDown to keep one test's listeners from the next.
        GlobalCamMan::ResetForTests();
        GlobalCamMan::Initialize();
        // The fixture has no ZCamera, so a framing request is only recorded and the camera stays
        // where the controller put it. That is why tests can still find it exactly at paintPose
        // after a framing.
        listening.Add(GlobalCamMan::OnChangeView()->AddListener(
            [this](ZCameraView* v, float d, float t, std::function<void()>) {
                framings.push_back({v, d, t, Time::timeAsDouble()});
            }));
        // The panel starts hidden, so seeing it later proves that the switch showed it.
        loading->ChangeVisibility(false, true);
        paintPose->transform().localPosition = Vec3(0, 5, -10);
        paintPose->transform().localRotation = Euler(20, 0, 0);
        cityPose->transform().localPosition = Vec3(200, 30, -40);
        cityPose->transform().localRotation = Euler(35, 90, 0);
        // A place that matches neither pose, so At() is false for both until a jump is made.
        camGO->transform().localPosition = Vec3(1, 2, 3);

        cam = camGO->AddComponent<MainCameraController>();
        testsupport::SceneFields data;
        // Each "ref" in the fields below is looked up by name in this table, so it has to be
        // filled before Apply.
        data.refs = {{"paint", paintPose}, {"city", cityPose}, {"view", houseView}, {"loading", loadingGO}};
        ASSERT_TRUE(data.Apply(*cam, {{"paintCameraView", {{"ref", "view"}}},
                                      {"paintCameraTransform", {{"ref", "paint"}}},
                                      {"cityCameraTransform", {{"ref", "city"}}},
                                      {"loadingUIEG", {{"ref", "loading"}}}}))
            << data.errors[0];
        listening.Add(cam->OnCityShow.AddListener([this] { events.push_back("OnCityShow"); }));
        listening.Add(cam->OnPaintViewShow.AddListener([this] { events.push_back("OnPaintViewShow"); }));
        e.RunFrame();
    }
    void TearDown() override { GlobalCamMan::ResetForTests(); }

    // The name is captured by value because the callback may run many frames after the caller's
    // string has gone.
    MainCameraController::Callback Record(std::string name) {
        return [this, name] { events.push_back(name); };
    }
    // Runs frames until done() holds and checks that this happened in the first frame at or after
    // game time t. The clock adds 1/60 per frame in doubles, so the frame meant to fall on t may
    // land a rounding step short of it and the wait end one frame later: that frame is accepted.
    ::testing::AssertionResult HappensAt(double t, const std::function<bool()>& done) {
        // The wait gives up one second of game time after t, so a condition that never comes true
        // fails the test instead of hanging it.
        const double limit = t + 1.0;
        // The condition is tested before the first frame is run, so one that already holds is
        // judged at the present time and reported as early.
        while (!done()) {
            if (Time::timeAsDouble() > limit) return ::testing::AssertionFailure() << "never happened";
            e.RunFrame();
        }
        const double now = Time::timeAsDouble();
        // The microsecond absorbs the rounding of summed steps and is far smaller than a frame of
        // about 0.0167 s, so a step one whole frame early still fails.
        if (now < t - 1e-6)
            return ::testing::AssertionFailure() << "happened early, at " << now << " for " << t;
        // For t half a second away, an end at 0.5167 s passes as the one extra frame, while 0.5333
        // s is late.
        if (now > t + Engine::kDefaultStep + 1e-6)
            return ::testing::AssertionFailure() << "happened late, at " << now << " for " << t;
        return ::testing::AssertionSuccess();
    }
    bool At(GameObject* pose) const {
        return glm::distance(camGO->transform().position(), pose->transform().position()) < 1e-4f &&
               SameRotation(camGO->transform().rotation(), pose->transform().rotation());
    }
};

TEST_F(CameraControllerTest, InstanceIsSetAtCreationAndClearedOnDestroy) {
    EXPECT_EQ(MainCameraController::Instance.get(), cam);
    Scene::Destroy(camGO);
    // The reference is checked after a frame because a destroy takes effect only at the frame's
    // end.
    e.RunFrame();
    EXPECT_FALSE(MainCameraController::Instance);
}

TEST_F(CameraControllerTest, CityTimelinePanelNextFrameThenJumpEventAndCallbackHalfASecondLater) {
    cam->StartRoutine(cam->SwitchingToCityView(0, Record("callback")));
    EXPECT_FALSE(loading->isVisible()) << "a delay of 0 still waits for the next frame";
    e.RunFrame();
    // The half second counts from the frame that shows the panel, not from the call that asked for
    // the switch.
    const double shown = Time::timeAsDouble();
    EXPECT_TRUE(loading->isVisible());
    EXPECT_FALSE(At(cityPose));

    ASSERT_TRUE(
        HappensAt(shown + MainCameraController::kLoadingPanelSeconds, [this] { return At(cityPose); }));
    EXPECT_FALSE(loading->isVisible());
    // No frame runs between seeing the jump and this check, so the event and the callback came in
    // the jump's own frame, in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"OnCityShow", "callback"}));
    EXPECT_TRUE(framings.empty()) << "the city is a jump, not a framing";
}

TEST_F(CameraControllerTest, BackToPaintingJumpsThenFramesThenRaisesOnPaintViewShow) {
    cam->LoadCityView();
    e.RunFor(1.0);
    ASSERT_TRUE(At(cityPose));
    // The OnCityShow of the first switch is dropped, so the last comparison sees only what the way
    // back raises.
    events.clear();

    cam->LoadPaintView();
    e.RunFrame();
    const double shown = Time::timeAsDouble();
    EXPECT_TRUE(loading->isVisible());
    ASSERT_TRUE(HappensAt(shown + 0.5, [this] { return At(paintPose); }));
    const double jumped = Time::timeAsDouble();
    EXPECT_FALSE(loading->isVisible());
    ASSERT_EQ(framings.size(), 1u);
    // No level flow in this scene, so no selected object: the whole-house view.
    EXPECT_EQ(framings[0].view, paintView);
    EXPECT_EQ(framings[0].delay, 0.f);
    EXPECT_EQ(framings[0].duration, MainCameraController::kPaintViewFramingSeconds);
    // Exact equality of two doubles is right here: both were read from the clock in the same
    // frame.
    EXPECT_EQ(framings[0].at, jumped);

    EXPECT_TRUE(HappensAt(jumped + 1.0, [this] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"OnPaintViewShow"}));
}

TEST_F(CameraControllerTest, WholeHouseFramingWithoutPanelStaysPutAndRaisesNoEvent) {
    cam->StartRoutine(cam->SwitchingToPaintView(true, 1, false, 0, Record("callback")));
    e.RunFrame();
    const double started = Time::timeAsDouble();
    ASSERT_EQ(framings.size(), 1u);
    EXPECT_EQ(framings[0].view, paintView);
    EXPECT_EQ(framings[0].duration, 1.f);
    EXPECT_FALSE(loading->isVisible());
    EXPECT_EQ(camGO->transform().position(), Vec3(1, 2, 3))
        << "no jump: the framing starts where the camera is";

    EXPECT_TRUE(HappensAt(started + 1.0, [this] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"callback"}));
    // Two more seconds show that no event arrives late.
    e.RunFor(2.0);
    EXPECT_EQ(events.size(), 1u) << "no OnPaintViewShow without the loading panel";
}

TEST_F(CameraControllerTest, InstantCitySwitchMovesAndCallsBackWithinTheCall) {
    // The delay of 3 is passed on purpose: the move and the callback are checked before any frame
    // runs, so the instant form has to ignore it.
    cam->SwitchToCityView(true, 3, Record("callback"));
    EXPECT_TRUE(At(cityPose));
    EXPECT_EQ(events, (std::vector<std::string>{"callback"}));
    // Long enough for a delayed switch to show itself as well, which would need 3 s and then the
    // half second of the panel.
    e.RunFor(5.0);
    EXPECT_EQ(events.size(), 1u) << "no OnCityShow";
    EXPECT_FALSE(loading->isVisible());
}

TEST_F(CameraControllerTest, DelayBeforeSwitchingPostponesThePanel) {
    const double asked = Time::timeAsDouble();
    cam->SwitchToCityView(false, 2, nullptr);
    // The delay moves only the panel; the half second to the jump starts once the panel is up.
    ASSERT_TRUE(HappensAt(asked + 2.0, [this] { return loading->isVisible(); }));
    const double shown = Time::timeAsDouble();
    ASSERT_TRUE(HappensAt(shown + 0.5, [this] { return At(cityPose); }));
    EXPECT_EQ(events, (std::vector<std::string>{"OnCityShow"}));
}

TEST_F(CameraControllerTest, OverlappingSwitchesBothRunAndTheLaterJumpDecides) {
    cam->SwitchToCityView(false, 0, nullptr);
    // Ten frames are about 0.17 s, so the first switch is still behind its panel when the second
    // starts. The city jump falls near 0.5 s and the paint jump near 0.7 s, so the later one
    // decides where the camera ends.
    e.RunFrames(10);
    cam->SwitchToPaintView(1, true, 0, nullptr);
    e.RunFor(3.0);
    EXPECT_TRUE(At(paintPose));
    EXPECT_EQ(events, (std::vector<std::string>{"OnCityShow", "OnPaintViewShow"}));
}

// The city button tapped while the camera still blends to frame an object (1.5 s): the city must
// show and stay; a framing asked for after the jump still moves the camera.
TEST_F(CameraControllerTest, JumpToTheCityEndsAFramingBlendStillRunning) {
    camGO->AddComponent<Camera>();
    // With a ZCamera on the object a framing request really moves the camera, which the other
    // tests do without.
    auto* zcam = camGO->AddComponent<ZUtilities::ZCamera>();
    const std::pair<const char*, std::function<void()>> jumps[] = {
        {"LoadCityView", [this] { cam->LoadCityView(); }},
        {"instant", [this] { cam->SwitchToCityView(true, 0, nullptr); }},
    };
    for (auto& [name, jump] : jumps) {
        SCOPED_TRACE(name);
        GlobalCamMan::ChangeView(paintView, 0, 1.5f, nullptr);
        // Five frames are about 0.08 s of a 1.5 s blend. In the second round the camera starts at
        // the city pose left by the first, so these frames also have to carry it away from there.
        e.RunFrames(5);
        ASSERT_TRUE(zcam->IsBlending());
        ASSERT_FALSE(At(cityPose));
        jump();
        // 0.6 s covers the frame and the half second LoadCityView needs; the instant form is done
        // before it.
        e.RunFor(0.6);
        EXPECT_TRUE(At(cityPose));
        EXPECT_FALSE(zcam->IsBlending());
        // By now about 2.2 s have passed since the blend began, so one still running would have
        // pulled the camera to its end.
        e.RunFor(1.5);
        EXPECT_TRUE(At(cityPose)) << "the blend would have ended here";
    }

    cam->LoadPaintView();
    e.RunFor(2.0);
    // The expected place is worked out from the view itself, so the test holds no numbers that
    // depend on how a view is framed.
    const ZUtilities::ZCamera::Pose framed = ZUtilities::ZCamera::TargetPose(
        *camGO->GetComponent<Camera>(), *paintView, ZUtilities::AdaptionType::Pos);
    EXPECT_LT(glm::distance(camGO->transform().position(), framed.position), 1e-3f);
    EXPECT_FALSE(At(paintPose)) << "the framing after the jump moved the camera on";
}

TEST_F(CameraControllerTest, SceneBindingsReachTheSwitches) {
    // The scene's operation takes only whether the switch is instant and the delay; there is no
    // callback to pass.
    ASSERT_TRUE(InvokeOperation(*cam, "SwitchToCityView", {Value(true), Value(0.f)}));
    EXPECT_TRUE(At(cityPose));
    // The values are the framing time, whether to show the panel, and the delay. Half a second of
    // panel and half a second of framing fit in the 1.5 s run below.
    ASSERT_TRUE(InvokeOperation(*cam, "SwitchToDefaultPaintView", {Value(0.5f), Value(true), Value(0.f)}));
    e.RunFor(1.5);
    EXPECT_TRUE(At(paintPose));
    ASSERT_EQ(framings.size(), 1u);
    EXPECT_EQ(framings[0].duration, 0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"OnPaintViewShow"}));
    ASSERT_TRUE(InvokeOperation(*cam, "LoadCityView", {}));
    e.RunFor(1.0);
    EXPECT_TRUE(At(cityPose));
}

TEST_F(CameraControllerTest, MissingPoseOrViewIsReportedAndTheSwitchStillEnds) {
    GameObject* bare = e.scene().CreateObject("Bare Camera");
    // None of this controller's fields are set, so its pose, view and panel are all absent.
    auto* other = bare->AddComponent<MainCameraController>();
    int shows = 0;
    // The fixture's listeners sit on cam, so this second controller needs one of its own.
    Connection shown = other->OnPaintViewShow.AddListener([&shows] { ++shows; });
    LogCapture log;
    other->LoadPaintView();
    e.RunFor(2.0);
    EXPECT_EQ(log.ErrorCount(), 2) << "no paint pose, no view to frame";
    // Whoever waits for OnPaintViewShow would wait for good if the missing fields ended the
    // routine early.
    EXPECT_EQ(shows, 1) << "the level flow still learns that the paint view is back";
    EXPECT_TRUE(framings.empty());
}

}  // namespace
