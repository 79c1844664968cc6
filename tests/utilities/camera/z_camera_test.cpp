// The camera component: immediate and blended framing on the frame clock, shake, flash, relay.
#include "utilities/camera/z_camera.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "tests/support/scene_fields.h"
#include "utilities/camera/global_cam_man.h"
#include "utilities/motion/motion_equations.h"

using namespace engine;
using namespace ZUtilities;

namespace {
struct CameraTest : ::testing::Test {
    Engine e;
    Camera* cam = nullptr;
    ZCamera* zcam = nullptr;
    ZCameraView* near = nullptr;  // a view the camera frames from close up
    ZCameraView* far = nullptr;
    Image* flasher = nullptr;

    ZCameraView* MakeView(const char* name, Vec3 at, float w, float h) {
        GameObject* v = e.scene().CreateObject(name);
        v->transform().SetPosition(at);
        v->transform().localScale = Vec3(w, h, 1);
        return v->AddComponent<ZCameraView>();
    }
    void SetUp() override {
        GlobalCamMan::ResetForTests();
        near = MakeView("near", Vec3(0, 0, 0), 4, 2);
        far = MakeView("far", Vec3(10, 0, 0), 40, 20);
        flasher = e.scene().CreateObject("flash")->AddComponent<Image>();
        flasher->SetEnabled(false);

        GameObject* c = e.scene().CreateObject("cam");
        c->SetActive(false);
        cam = c->AddComponent<Camera>();
        cam->SetAspect(16.f / 9.f);
        zcam = c->AddComponent<ZCamera>();
        testsupport::SceneFields data;
        data.refs = {{"near", &near->gameObject()}, {"flash", &flasher->gameObject()}};
        EXPECT_TRUE(
            data.Apply(*zcam, Json::parse(R"({"initialView": {"ref": "near"}, "flasher": {"ref": "flash"},
            "camAdaptionType": "Pos"})")));
        c->SetActive(true);
    }
    void TearDown() override { GlobalCamMan::ResetForTests(); }
    Vec3 Pos() { return cam->transform().position(); }
};
}  // namespace

TEST_F(CameraTest, InitialViewIsFramedAtCreationAndIsTheShakeRestPosition) {
    const float d = 1.125f / std::tan(glm::radians(30.f));
    EXPECT_NEAR(Pos().z, d, 1e-4f);
    EXPECT_EQ(zcam->NormalPosition(), Pos());
    EXPECT_TRUE(GlobalCamMan::Initialized());
}

TEST_F(CameraTest, ZeroDelayAndDurationSetsThePoseAndCallsBackBeforeReturning) {
    int reached = 0;
    zcam->CoverView(far, 0, 0, [&] { ++reached; });
    EXPECT_EQ(reached, 1);
    EXPECT_NEAR(Pos().x, 10.f, 1e-4f);
    EXPECT_NEAR(Pos().z, 11.25f / std::tan(glm::radians(30.f)), 1e-3f);
    EXPECT_FALSE(zcam->IsBlending());
    zcam->CoverView(near, 0, 0.001f, nullptr);  // at the threshold: still immediate, no callback needed
    EXPECT_NEAR(Pos().x, 0.f, 1e-4f);
}

TEST_F(CameraTest, DelayedBlendStartsFromThePoseAtTheCallAndCallsBackAfterDelayPlusDuration) {
    e.RunFrame();
    const Vec3 atCall = Pos();
    const float callTime = Time::time();
    float reachedAt = -1;
    zcam->CoverView(far, 2.f, 1.f, [&] { reachedAt = Time::time(); });
    e.RunFor(1.0);
    cam->transform().SetPosition(Vec3(-50, 0, 0));  // something else moves the camera meanwhile
    e.RunFor(0.9);
    EXPECT_EQ(Pos(), Vec3(-50, 0, 0));  // nothing moved for 2 s
    while (Pos() == Vec3(-50, 0, 0) && Time::time() < callTime + 3.f) e.RunFrame();
    // The blend's first step, at progress 0, in the first frame at or after the delay: the pose
    // at the call, not the one the camera had since.
    EXPECT_GE(Time::time(), callTime + 2.f);
    EXPECT_LT(Time::time(), callTime + 2.f + 1.5f / 60.f);
    EXPECT_EQ(Pos(), atCall);
    EXPECT_LT(reachedAt, 0.f);

    // Eased: slow at first, half way at the middle of the duration.
    e.RunFor(0.4);
    const float k = (Pos().x - atCall.x) / (10.f - atCall.x);
    const float t = (Time::time() - callTime - 2.f) / 1.f;
    EXPECT_NEAR(k, MotionEquations::EaseInOut(t, 2), 0.08f);
    e.RunFor(0.7);
    EXPECT_GE(reachedAt - callTime, 3.f - 1e-4f);
    EXPECT_LT(reachedAt - callTime, 3.f + 2.f / 60.f);
    EXPECT_NEAR(Pos().x, 10.f, 1e-5f);  // the end action sets the exact target
    EXPECT_TRUE(SameRotation(cam->transform().rotation(), LookRotation(Vec3(0, 0, -1))));
}

TEST_F(CameraTest, ASecondBlendStopsTheFirstWhoseCallbackNeverRuns) {
    int first = 0, second = 0;
    zcam->CoverView(far, 0, 1.f, [&] { ++first; });
    e.RunFor(0.5);
    zcam->CoverView(near, 0, 0.5f, [&] { ++second; });
    e.RunFor(2.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(Pos().x, 0.f, 1e-5f);
}

TEST_F(CameraTest, RotationBlendsComponentWiseNormalisedTheShortWay) {
    far->transform().SetRotation(Euler(0, 90, 0));  // a quarter turn from the camera's view
    const Quat target = ZCamera::TargetPose(*cam, *far, AdaptionType::Pos).rotation;
    // Start from the sign of the camera's rotation that lies on the far side of the target's: a
    // plain blend would then turn the long way (three quarters) instead of the quarter.
    if (glm::dot(cam->transform().rotation(), target) > 0.f)
        cam->transform().localRotation = -cam->transform().localRotation;
    ASSERT_LT(glm::dot(cam->transform().rotation(), target), 0.f);
    const Quat q0 = -cam->transform().rotation();  // the same rotation, on the target's side
    const Vec3 start = Pos();
    zcam->CoverView(far, 0, 1.f, nullptr);
    const Vec3 goal = ZCamera::TargetPose(*cam, *far, AdaptionType::Pos).position;
    for (double t : {0.3, 0.1}) {  // eased progress well away from the middle, where spherical differs
        e.RunFor(t);
        // The position is linear in the eased progress k, so it tells which k this frame used.
        const float k = glm::dot(Pos() - start, goal - start) / glm::dot(goal - start, goal - start);
        ASSERT_GT(k, 0.05f);
        ASSERT_LT(k, 0.4f);
        const Quat expected =
            glm::normalize(Quat(q0.w + (target.w - q0.w) * k, q0.x + (target.x - q0.x) * k,
                                q0.y + (target.y - q0.y) * k, q0.z + (target.z - q0.z) * k));
        // Either sign of a quaternion is the same rotation.
        auto same = [](Quat a, Quat b) { return std::fabs(glm::dot(a, b)) > 0.999999f; };
        EXPECT_TRUE(same(cam->transform().rotation(), expected)) << k;
        EXPECT_FALSE(same(cam->transform().rotation(), Slerp(q0, target, k))) << k;
    }
}

TEST_F(CameraTest, StopMotionsLeavesBlendAndShakeWhereTheyAreAndLetsAFlashPlayOn) {
    int reached = 0;
    zcam->CoverView(far, 0, 1.f, [&] { ++reached; });
    zcam->Shake(0.3f, 2.f);
    zcam->Flash(FlashData{kWhite, 1.f, 0.5f, 0, 0});
    e.RunFor(0.3);
    zcam->StopMotions();
    EXPECT_FALSE(zcam->IsBlending());
    EXPECT_FALSE(zcam->IsShaking());
    EXPECT_TRUE(zcam->IsFlashing());
    zcam->CoverView(near, 0, 0, nullptr);  // a jump right after holds
    const Vec3 jumped = Pos();
    e.RunFor(2.0);
    EXPECT_EQ(Pos(), jumped);
    EXPECT_EQ(reached, 0);  // the stopped blend never calls back
    EXPECT_FALSE(zcam->IsFlashing());
    EXPECT_FALSE(flasher->enabled());  // the flash ran to its end
}

TEST_F(CameraTest, FieldOfViewBlendsWithThePosition) {
    testsupport::SceneFields data;
    ASSERT_TRUE(data.Apply(*zcam, Json::parse(R"({"camAdaptionType": "FoV"})")));
    const float before = cam->fieldOfView;
    zcam->CoverView(far, 0, 1.f, nullptr);
    const float target = ZCamera::TargetPose(*cam, *far, AdaptionType::FoV).fieldOfView;
    e.RunFor(0.5);
    EXPECT_GT(std::fabs(cam->fieldOfView - before), 0.1f);
    EXPECT_LT(std::fabs(cam->fieldOfView - before), std::fabs(target - before));
    e.RunFor(0.6);
    EXPECT_FLOAT_EQ(cam->fieldOfView, target);
}

TEST_F(CameraTest, MissingOrFlatViewsAreReported) {
    LogCapture cap;
    const Vec3 before = Pos();
    zcam->CoverView(nullptr, 0, 0, nullptr);
    far->transform().localScale = Vec3(4, 0, 1);
    zcam->CoverView(far, 0, 0, nullptr);
    EXPECT_EQ(Pos(), before);
    EXPECT_TRUE(cap.Contains("ZCamera on 'cam': there is no view to cover"));
    EXPECT_TRUE(cap.Contains("ZCamera on 'cam': the view 'far' has no area to frame"));
}

TEST_F(CameraTest, ShakeOffsetsAroundTheRestPositionThenReturns) {
    const Vec3 rest = zcam->NormalPosition();
    cam->transform().SetPosition(Vec3(5, 5, 5));
    zcam->Shake(0.2f, 0);
    EXPECT_EQ(Pos(), rest);  // restored in the same frame

    Random::Seed(9);
    zcam->Shake(0.2f, 0.5f);
    bool moved = false;
    for (int i = 0; i < 25; ++i) {
        e.RunFrame();
        Vec3 off = Pos() - rest;
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::fabs(off[a]), 0.2f + 1e-6f);
        moved = moved || glm::length(off) > 0.01f;
    }
    EXPECT_TRUE(moved);
    e.RunFor(0.2);
    EXPECT_EQ(Pos(), rest);
    EXPECT_FALSE(zcam->IsShaking());
}

TEST_F(CameraTest, FlashWithNoDurationsShowsAndHidesWithinTheCall) {
    zcam->Flash(FlashData{Color(1, 0, 0, 0.3f), 0.8f, 0, 0, 0});
    EXPECT_FALSE(flasher->enabled());
    EXPECT_EQ(flasher->color, Color(1, 0, 0, 0));
    EXPECT_FALSE(zcam->IsFlashing());
}

TEST_F(CameraTest, FlashFadesInHoldsAndEasesOut) {
    e.RunFrame();
    const float start = Time::time();
    zcam->Flash(FlashData{Color(0, 1, 0, 1), 0.8f, 0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(flasher->enabled());
    EXPECT_EQ(flasher->color.a, 0.f);
    e.RunFor(0.25);
    EXPECT_NEAR(flasher->color.a, 0.8f * (Time::time() - start) / 0.5f, 1e-4f);  // linear fade-in
    EXPECT_EQ(flasher->color.g, 1.f);
    e.RunFor(0.5);
    EXPECT_FLOAT_EQ(flasher->color.a, 0.8f);  // held
    e.RunFor(0.5);
    const float a = flasher->color.a;
    EXPECT_GT(a, 0.f);
    EXPECT_LT(a, 0.8f);
    EXPECT_GT(a, 0.8f * 0.5f);  // EaseIn: past the middle of the fade-out it is still above half
    e.RunFor(0.3);
    EXPECT_FALSE(flasher->enabled());
    EXPECT_EQ(flasher->color.a, 0.f);
}

TEST_F(CameraTest, ANewFlashRestartsAndDisablingLeavesTheOverlay) {
    zcam->Flash(FlashData{kWhite, 1.f, 1.f, 0, 0});
    e.RunFor(0.5);
    zcam->Flash(FlashData{kWhite, 1.f, 1.f, 0, 0});
    EXPECT_EQ(flasher->color.a, 0.f);  // from step 1 again
    e.RunFor(0.3);
    zcam->SetEnabled(false);
    const float a = flasher->color.a;
    e.RunFor(1.0);
    EXPECT_TRUE(flasher->enabled());  // a stopped flash leaves the overlay visible
    EXPECT_EQ(flasher->color.a, a);
}

TEST_F(CameraTest, FlashWithoutAnOverlayIsReported) {
    testsupport::SceneFields data;
    ASSERT_TRUE(data.Apply(*zcam, Json::parse(R"({"flasher": null})")));
    LogCapture cap;
    zcam->Flash(FlashData{});
    EXPECT_TRUE(cap.Contains("ZCamera on 'cam': has no flasher image to flash"));
}

TEST(GlobalCamMan, RequestsBeforeAnyCameraAreDroppedThenReachEveryCamera) {
    GlobalCamMan::ResetForTests();
    Engine e;
    GameObject* v = e.scene().CreateObject("view");
    v->transform().localScale = Vec3(4, 2, 1);
    auto* view = v->AddComponent<ZCameraView>();
    int reached = 0;
    GlobalCamMan::ChangeView(view, 0, 0, [&] { ++reached; });
    GlobalCamMan::Shake(1, 1);
    GlobalCamMan::Flash(FlashData{});
    EXPECT_EQ(reached, 0);
    EXPECT_FALSE(GlobalCamMan::Initialized());

    std::vector<GameObject*> cams;
    for (int i = 0; i < 3; ++i) {
        GameObject* c = e.scene().CreateObject("cam" + std::to_string(i));
        c->transform().SetPosition(Vec3(i * 3.f, 1, 7));
        c->AddComponent<Camera>()->SetAspect(2.f);
        c->AddComponent<ZCamera>();
        cams.push_back(c);
    }
    Scene::Destroy(cams[2]);
    e.RunFrame();
    GlobalCamMan::ChangeView(view, 0, 0, [&] { ++reached; });
    EXPECT_EQ(reached, 2);  // each live camera answers; the destroyed one is skipped
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(cams[i]->transform().position().x, 0.f, 1e-5f);

    GlobalCamMan::Shake(0.5f, 0);
    EXPECT_EQ(cams[1]->transform().position(), Vec3(3, 1, 7));  // back to its rest position
    GlobalCamMan::ResetForTests();
}
