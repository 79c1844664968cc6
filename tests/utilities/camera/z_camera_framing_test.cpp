// Framing a view: matched axis, distance or field of view, pivot offsets, the FitInside limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "tests/support/scene_fields.h"
#include "utilities/camera/z_camera.h"
#include "utilities/camera/z_camera_view.h"

using namespace engine;
using namespace ZUtilities;

namespace {
struct FramingTest : ::testing::Test {
    Engine e;
    Camera* cam = nullptr;
    ZCameraView* view = nullptr;

    void SetUp() override {
        GameObject* c = e.scene().CreateObject("cam");
        c->transform().SetPosition(Vec3(0, 0, 10));
        cam = c->AddComponent<Camera>();
        cam->SetAspect(16.f / 9.f);
        cam->fieldOfView = 60.f;
        GameObject* v = e.scene().CreateObject("view");
        view = v->AddComponent<ZCameraView>();
    }
    void SizeView(float w, float h) { view->transform().localScale = Vec3(w, h, 1); }
    // The pose applied to the camera, so its viewport projection can be read.
    ZCamera::Pose Frame(CoveringType covering, Pivot pivot, AdaptionType adaption = AdaptionType::Pos) {
        view->SetFraming(covering, pivot);
        ZCamera::Pose p = ZCamera::TargetPose(*cam, *view, adaption);
        cam->transform().SetPosition(p.position);
        cam->transform().SetRotation(p.rotation);
        cam->fieldOfView = p.fieldOfView;
        return p;
    }
    Vec3 Viewport(Vec3 viewLocal) {
        return cam->WorldToViewportPoint(view->transform().TransformPoint(viewLocal));
    }
};
}  // namespace

TEST_F(FramingTest, SixteenByNineEnvelopeMatchesTheWidthAndTopPivotDropsTheCamera) {
    SizeView(4, 2);
    const float d = 1.125f / std::tan(glm::radians(30.f));  // about 1.9486
    ZCamera::Pose centred = Frame(CoveringType::Envelope, Pivot::Center);
    EXPECT_NEAR(d, 1.9486f, 1e-4f);
    EXPECT_NEAR(centred.position.z, d, 1e-4f);
    EXPECT_NEAR(centred.position.y, 0.f, 1e-6f);
    EXPECT_EQ(centred.fieldOfView, 60.f);
    EXPECT_TRUE(SameRotation(centred.rotation, LookRotation(Vec3(0, 0, -1))));
    // The view's side edges meet the screen's side edges.
    EXPECT_NEAR(std::fabs(Viewport(Vec3(0.5f, 0, 0)).x - 0.5f), 0.5f, 1e-4f);

    ZCamera::Pose top = Frame(CoveringType::Envelope, Pivot::Top);
    EXPECT_NEAR(top.position.y, -0.125f, 1e-5f);  // 0.125 below the centred position along up
    EXPECT_NEAR(top.position.z, d, 1e-4f);
    EXPECT_NEAR(Viewport(Vec3(0, 0.5f, 0)).y, 1.f, 1e-4f);  // the top edges meet

    ZCamera::Pose bottom = Frame(CoveringType::Envelope, Pivot::BottomRight);
    EXPECT_NEAR(bottom.position.y, 0.125f, 1e-5f);
    EXPECT_NEAR(Viewport(Vec3(0, -0.5f, 0)).y, 0.f, 1e-4f);
    for (Pivot p : {Pivot::Left, Pivot::Right, Pivot::Center}) {
        EXPECT_NEAR(Frame(CoveringType::Envelope, p).position.y, 0.f, 1e-6f);  // no offset on this axis
    }
}

TEST_F(FramingTest, MatchedHeightPivotsKeepTheViewsOwnSideFlush) {
    SizeView(2, 2);  // narrower than the screen: the height is matched, e = 2 * 16/9 - 2
    const float e = 2.f * 16.f / 9.f - 2.f;
    ZCamera::Pose left = Frame(CoveringType::Envelope, Pivot::Left);
    EXPECT_NEAR(left.position.x, e / 2, 1e-5f);
    // Seen from its front, the view's right axis runs to the screen's left: its local left edge
    // lies at the right of the screen.
    EXPECT_NEAR(Viewport(Vec3(-0.5f, 0, 0)).x, 1.f, 1e-4f);
    EXPECT_NEAR(Viewport(Vec3(0, 0.5f, 0)).y, 1.f, 1e-4f);

    ZCamera::Pose right = Frame(CoveringType::Envelope, Pivot::TopRight);
    EXPECT_NEAR(right.position.x, -e / 2, 1e-5f);
    EXPECT_NEAR(Viewport(Vec3(0.5f, 0, 0)).x, 0.f, 1e-4f);
    for (Pivot p : {Pivot::Top, Pivot::Bottom, Pivot(9), Pivot(42)})
        EXPECT_NEAR(Frame(CoveringType::Envelope, p).position.x, 0.f, 1e-6f) << int(p);
}

TEST_F(FramingTest, ScreenAspectViewsAreCentredForEveryEnvelopePivot) {
    SizeView(16.f / 9.f * 2.f, 2.f);
    for (int p = 0; p <= 8; ++p) {
        ZCamera::Pose pose = Frame(CoveringType::Envelope, Pivot(p));
        EXPECT_NEAR(pose.position.x, 0.f, 1e-5f) << p;
        EXPECT_NEAR(pose.position.y, 0.f, 1e-5f) << p;
    }
    LogCapture cap;
    ZCamera::Pose fitTop = Frame(CoveringType::FitInside, Pivot::Top);  // height matched: Top gives P
    EXPECT_NEAR(fitTop.position.z, 1.f / std::tan(glm::radians(30.f)), 1e-4f);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST_F(FramingTest, FitInsideWithAnOffsettingPivotLogsKeepsThePositionAndStillTurns) {
    SizeView(1, 2);  // relatively taller than the screen: FitInside matches the width
    cam->transform().SetPosition(Vec3(3, 1, 8));
    LogCapture cap;
    view->SetFraming(CoveringType::FitInside, Pivot::Top);
    ZCamera::Pose p = ZCamera::TargetPose(*cam, *view, AdaptionType::Pos);
    EXPECT_TRUE(cap.Contains("FitInside is not developed yet!"));
    EXPECT_EQ(p.position, Vec3(3, 1, 8));
    EXPECT_TRUE(SameRotation(p.rotation, LookRotation(Vec3(0, 0, -1))));

    cap.Clear();
    view->SetFraming(CoveringType::FitInside, Pivot::Center);
    p = ZCamera::TargetPose(*cam, *view, AdaptionType::Pos);
    EXPECT_EQ(cap.ErrorCount(), 0);
    // Width matched: H = 1 / (16/9) = 0.5625; the view fills the screen and is cropped vertically.
    EXPECT_NEAR(p.position.z, 0.28125f / std::tan(glm::radians(30.f)), 1e-5f);
}

TEST_F(FramingTest, FitInsideRefusesOnlyThePivotsThatOffsetOnItsMatchedAxis) {
    struct Case {
        float w, h;
        Pivot pivot;
        bool refused;
    };
    // 1 x 2 is relatively taller than the screen (width matched, offsets along up); 4 x 1 is
    // relatively wider (height matched, offsets along right).
    for (Case c :
         {Case{1, 2, Pivot::Top, true}, Case{1, 2, Pivot::BottomLeft, true}, Case{1, 2, Pivot::Left, false},
          Case{1, 2, Pivot::Right, false}, Case{4, 1, Pivot::Left, true}, Case{4, 1, Pivot::TopRight, true},
          Case{4, 1, Pivot::Top, false}, Case{4, 1, Pivot::Bottom, false}, Case{4, 1, Pivot(9), false}}) {
        SizeView(c.w, c.h);
        cam->transform().SetPosition(Vec3(3, 1, 8));
        LogCapture cap;
        view->SetFraming(CoveringType::FitInside, c.pivot);
        const ZCamera::Pose p = ZCamera::TargetPose(*cam, *view, AdaptionType::Pos);
        const std::string label =
            std::to_string(c.w) + "x" + std::to_string(c.h) + " pivot " + std::to_string(int(c.pivot));
        EXPECT_EQ(cap.Contains("FitInside is not developed yet!"), c.refused) << label;
        EXPECT_EQ(cap.ErrorCount(), c.refused ? 1 : 0) << label;
        if (c.refused) {
            EXPECT_EQ(p.position, Vec3(3, 1, 8)) << label;
        } else {  // the centred pose, with the view filling the screen on its matched axis
            EXPECT_NEAR(p.position.x, 0.f, 1e-5f) << label;
            EXPECT_NEAR(p.position.y, 0.f, 1e-5f) << label;
            const float frameHeight = c.w / c.h < 16.f / 9.f ? c.w * 9.f / 16.f : c.h;
            EXPECT_NEAR(p.position.z, 0.5f * frameHeight / std::tan(glm::radians(30.f)), 1e-4f) << label;
        }
        EXPECT_TRUE(SameRotation(p.rotation, LookRotation(Vec3(0, 0, -1)))) << label;
    }
}

TEST_F(FramingTest, FieldOfViewAdaptionKeepsTheDistance) {
    SizeView(4, 2);
    view->transform().SetPosition(Vec3(0, 0, 0));
    cam->transform().SetPosition(Vec3(0, 3, 4));  // 5 from the view
    ZCamera::Pose p = Frame(CoveringType::Envelope, Pivot::Center, AdaptionType::FoV);
    EXPECT_NEAR(p.fieldOfView, 2.f * std::atan(1.125f / 5.f) * 57.29578f, 1e-4f);
    EXPECT_NEAR(p.position.z, 5.f, 1e-5f);
    EXPECT_NEAR(p.position.y, 0.f, 1e-5f);
    EXPECT_NEAR(Viewport(Vec3(0, 0.5f, 0)).y, 0.5f + 1.f / 2.25f, 1e-4f);

    ZCamera::Pose none = Frame(CoveringType::Envelope, Pivot::Center, AdaptionType(7));
    EXPECT_EQ(none.fieldOfView, p.fieldOfView);  // neither changes
    EXPECT_NEAR(none.position.z, 5.f, 1e-5f);
}

TEST_F(FramingTest, TurnedViewsAreSeenFromTheirForwardSide) {
    SizeView(4, 2);
    view->transform().SetRotation(Euler(0, 90, 0));  // forward along +x, right along -z
    view->transform().SetPosition(Vec3(1, 2, 3));
    ZCamera::Pose p = Frame(CoveringType::Envelope, Pivot::Top);
    const float d = 1.125f / std::tan(glm::radians(30.f));
    EXPECT_NEAR(p.position.x, 1.f + d, 1e-4f);
    EXPECT_NEAR(p.position.y, 2.f - 0.125f, 1e-5f);
    EXPECT_NEAR(p.position.z, 3.f, 1e-5f);
    EXPECT_NEAR(Viewport(Vec3(0, 0.5f, 0)).y, 1.f, 1e-4f);
    EXPECT_NEAR(Viewport(Vec3(0, 0, 0)).x, 0.5f, 1e-4f);
}

TEST_F(FramingTest, AlignWithMainCameraMakesTheViewMatchThePicture) {
    cam->transform().SetRotation(Euler(20, 30, 0));
    testsupport::SceneFields data;
    ASSERT_TRUE(data.Apply(*view, Json::parse(R"({"distanceFromCam": 4, "coveringType": "Envelope"})")));
    ASSERT_TRUE(InvokeOperation(*view, "AlignWithMainCamera", {}));
    EXPECT_NEAR(glm::distance(view->transform().position(), cam->transform().position()), 4.f, 1e-4f);
    // Its corners sit on the corners of the screen.
    for (Vec3 corner : {Vec3(0.5f, 0.5f, 0), Vec3(-0.5f, -0.5f, 0)}) {
        Vec3 vp = Viewport(corner);
        EXPECT_NEAR(std::fabs(vp.x - 0.5f), 0.5f, 1e-3f);
        EXPECT_NEAR(std::fabs(vp.y - 0.5f), 0.5f, 1e-3f);
    }
    EXPECT_NEAR(view->transform().localScale.y, 2.f * 4.f * std::tan(glm::radians(30.f)), 1e-4f);
}
