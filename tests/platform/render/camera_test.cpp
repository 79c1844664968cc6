// Camera: left-handed view and projection, screen rays from the bottom-left origin, world to
// screen and back, aspect from the screen, and the main camera lookup.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    Camera* Make(Vec3 pos, Vec3 euler) {
        GameObject* g = engine.scene().CreateObject("Main Camera");
        g->transform().localPosition = pos;
        g->transform().localRotation = Euler(euler);
        return g->AddComponent<Camera>();
    }
    Vec2 Centre() const { return Vec2(Screen::width(), Screen::height()) * 0.5f; }
    Engine engine;
};

float DistanceToRay(const Ray& r, Vec3 p) {
    Vec3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
}

}  // namespace

TEST_F(CameraTest, TheScreenCentreRayStartsOnTheNearPlaneAndLooksAlongForward) {
    Camera* cam = Make({0, 2, -10}, {0, 0, 0});
    Ray r = cam->ScreenPointToRay(Centre());
    EXPECT_NEAR(r.direction.z, 1.f, 1e-5f);
    EXPECT_NEAR(r.origin.z, -10.f + cam->nearClipPlane, 1e-4f);
    EXPECT_NEAR(r.origin.y, 2.f, 1e-4f);

    // Turned a quarter to the right (about y), the camera looks along +x.
    cam->transform().localRotation = Euler(0, 90, 0);
    r = cam->ScreenPointToRay(Centre());
    EXPECT_NEAR(r.direction.x, 1.f, 1e-5f);
}

TEST_F(CameraTest, RightAndUpInTheWorldAreRightAndUpOnTheScreen) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    Vec3 right = cam->WorldToScreenPoint({1, 0, 5});
    Vec3 up = cam->WorldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, Centre().x);
    EXPECT_NEAR(right.y, Centre().y, 1e-3f);
    EXPECT_GT(up.y, Centre().y);
    EXPECT_NEAR(up.z, 5.f, 1e-5f);
    // The bottom-left pixel's ray goes left and down.
    Ray corner = cam->ScreenPointToRay({0, 0});
    EXPECT_LT(corner.direction.x, 0.f);
    EXPECT_LT(corner.direction.y, 0.f);
    // Half the vertical field of view above the centre is the top edge.
    Vec3 top = cam->WorldToScreenPoint({0, 5 * std::tan(glm::radians(30.f)), 5});
    EXPECT_NEAR(top.y, float(Screen::height()), 0.05f);
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrip) {
    struct Case {
        Vec3 pos, euler;
        bool ortho;
        float aspect;
        Vec3 world;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false, 0, {0.3f, -0.2f, 4}},
        {{1, 5, -8}, {20, -35, 0}, false, 16.f / 9.f, {-1, 2, 3}},
        {{0, 10, 0}, {90, 0, 0}, false, 0.5f, {2, 0, 1}},    // looking straight down
        {{3, 1, -4}, {10, 60, 5}, true, 1.f, {4, 1.5f, 0}},  // orthographic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera at " << c.pos.x << "," << c.pos.y << "," << c.pos.z);
        Camera* cam = Make(c.pos, c.euler);
        cam->orthographic = c.ortho;
        if (c.aspect > 0) cam->SetAspect(c.aspect);
        Vec3 screen = cam->WorldToScreenPoint(c.world);
        Vec3 back = cam->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, c.world), 0.f, 1e-3f);
        EXPECT_NEAR(DistanceToRay(cam->ScreenPointToRay(Vec2(screen)), c.world), 0.f, 1e-3f);
        // The ray runs into the screen: the point lies ahead of its origin.
        Ray r = cam->ScreenPointToRay(Vec2(screen));
        EXPECT_GT(glm::dot(c.world - r.origin, r.direction), 0.f);
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSetAndOddValuesStayDrawable) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(cam->aspect(), float(Screen::width()) / float(Screen::height()));
    cam->SetAspect(2.f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
    LogCapture cap;
    cam->SetAspect(0.f);
    EXPECT_TRUE(cap.Contains("Camera on 'Main Camera': SetAspect: the aspect must be a positive number"));
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), float(Screen::width()) / float(Screen::height()));

    // Scene data with a zero field of view and near beyond far still gives finite rays.
    cam->fieldOfView = 0;
    cam->nearClipPlane = 5;
    cam->farClipPlane = 1;
    Ray r = cam->ScreenPointToRay({10, 10});
    EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.origin.z));
    EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint({0, 0, 0}).x));  // the eye itself
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    Camera* a = Make({0, 0, 0}, {0, 0, 0});
    Camera* b = Make({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), a);
    a->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    b->isMain = false;
    EXPECT_EQ(Camera::main(), nullptr);
    a->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), a);
    engine.scene().DestroyImmediate(&a->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}
