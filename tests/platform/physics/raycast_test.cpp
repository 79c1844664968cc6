// Ray casts: the nearest collider in front, layer masks, shapes in their object's transform,
// what never counts as a hit, and the buffered cast's limit and order.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"

using namespace engine;

namespace {

// Google Test builds a new fixture for each test, so every test casts into a scene of its own and
// boxes from one test can't block rays in another.
class RaycastTest : public ::testing::Test {
  protected:
    // Leaves the collider's size and centre at their defaults. The expected distances below count
    // on that being a unit cube around the object, so a box at z = 0 has its front face at z =
    // -0.5.
    BoxCollider* Box(const char* name, Vec3 pos, int layer = 0) {
        GameObject* g = engine.scene().CreateObject(name);
        g->transform().localPosition = pos;
        g->SetLayer(layer);
        return g->AddComponent<BoxCollider>();
    }
    Engine engine;
};

}  // namespace

TEST_F(RaycastTest, AScreenCentreRayHitsTheColliderInFrontWithinTheLayerMask) {
    auto* cam = engine.scene().CreateObject("Cam")->AddComponent<Camera>();
    cam->transform().localPosition = {0, 0, -10};
    Box("near", {0, 0, 0}, 8);
    Box("far", {0, 0, 5}, 0);
    // Spans x from 3.5 to 4.5, so a ray along x = 0 passes it by.
    Box("aside", {4, 0, 0}, 0);
    Ray ray = cam->ScreenPointToRay(Vec2(Screen::width(), Screen::height()) * 0.5f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject()->name(), "near");
    // The ray starts on the near plane, not at the camera's position. From z = -10 to the front
    // face at -0.5 is 9.5, less the part before the near plane.
    EXPECT_NEAR(hit.distance, 9.5f - cam->nearClipPlane, 1e-4f);
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-5f);
    EXPECT_EQ(hit.transform(), &hit.gameObject()->transform());

    // Clearing bit 8 takes the near box out of the cast, so the same ray goes on to the one behind
    // it.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, ~LayerMask::Bit(8)));
    EXPECT_EQ(hit.gameObject()->name(), "far");
    EXPECT_FALSE(Physics::Raycast(ray, hit, Physics::kInfinity, LayerMask::kNothing));
    EXPECT_FALSE(Physics::Raycast(ray, 5.f));  // the near box is 9.2 away
}

TEST_F(RaycastTest, ShapesFollowTheirObjectsPositionRotationAndScale) {
    // One row of the table. A negative distance marks an expected miss, so rows that should miss
    // simply leave distance and normal out.
    struct Case {
        const char* what;
        bool sphere = false;
        Vec3 pos{0, 0, 0}, euler{0, 0, 0}, scale{1, 1, 1}, centre{0, 0, 0};
        // Edge length of a cube for box rows, radius for sphere rows; the object's scale comes on
        // top.
        float sizeOrRadius = 1;
        Ray ray;
        float distance = -1;  // < 0: a miss
        Vec3 normal{0, 0, 0};
    };
    // Designated initialisers must keep the order in which the fields are declared. Stretched box:
    // half of 4 is 2, so the front is at z = -2 and the distance 5 - 2 = 3. Turned box: its edge
    // lies at z = -0.707 for x = 0, and at x = 0.1 the face is 0.1 further back, giving 5 - 0.707
    // + 0.1. Offset box: the quarter turn about y carries local +z to +x, so the centre is at x =
    // 2, the near face at 1.5, and 5 + 1.5 = 6.5.
    const Case cases[] = {
        {.what = "box", .ray = Ray({0, 0, -5}, {0, 0, 1}), .distance = 4.5f, .normal = {0, 0, -1}},
        {.what = "box stretched 4 along z",
         .scale = {1, 1, 4},
         .ray = Ray({0, 0, -5}, {0, 0, 1}),
         .distance = 3.f,
         .normal = {0, 0, -1}},
        {.what = "box turned 45 degrees",
         .euler = {0, 45, 0},
         .ray = Ray({0.1f, 0, -5}, {0, 0, 1}),
         .distance = 5.1f - std::sqrt(0.5f),
         .normal = glm::normalize(Vec3(1, 0, -1))},
        {.what = "box centre offset in local space",
         .euler = {0, 90, 0},
         .centre = {0, 0, 2},
         .ray = Ray({-5, 0, 0}, {1, 0, 0}),
         .distance = 6.5f,
         .normal = {-1, 0, 0}},
        {.what = "box hit from above",
         .pos = {0, 1, 0},
         .scale = {2, 2, 2},
         .ray = Ray({0.5f, 10, 0}, {0, -1, 0}),
         .distance = 8.f,
         .normal = {0, 1, 0}},
        {.what = "box passed by", .ray = Ray({0.6f, 0, -5}, {0, 0, 1})},
        {.what = "box behind the ray", .ray = Ray({0, 0, 5}, {0, 0, 1})},
        {.what = "box from inside", .ray = Ray({0, 0, 0}, {0, 0, 1})},
        {.what = "box squashed to nothing", .scale = {0, 0, 0}, .ray = Ray({0, 0, -5}, {0, 0, 1})},
        {.what = "sphere",
         .sphere = true,
         .sizeOrRadius = 0.5f,
         .ray = Ray({0, 0, -5}, {0, 0, 1}),
         .distance = 4.5f,
         .normal = {0, 0, -1}},
        {.what = "sphere scaled unevenly uses the largest",
         .sphere = true,
         .scale = {1, 3, 1},
         .sizeOrRadius = 0.5f,
         .ray = Ray({0, 0, -5}, {0, 0, 1}),
         .distance = 3.5f,
         .normal = {0, 0, -1}},
        {.what = "sphere centre moves with rotation",
         .sphere = true,
         .euler = {0, 90, 0},
         .centre = {0, 0, 1},
         .sizeOrRadius = 0.5f,
         .ray = Ray({0, 0, -5}, {0, 0, 1})},
        {.what = "sphere centre turned onto the ray",
         .sphere = true,
         .euler = {0, 90, 0},
         .centre = {0, 0, 1},
         .sizeOrRadius = 0.5f,
         .ray = Ray({1, 0, -5}, {0, 0, 1}),
         .distance = 4.5f,
         .normal = {0, 0, -1}},
        {.what = "sphere from inside",
         .sphere = true,
         .sizeOrRadius = 0.5f,
         .ray = Ray({0, 0, 0.1f}, {0, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* g = engine.scene().CreateObject(c.what);
        g->transform().localPosition = c.pos;
        g->transform().localRotation = Euler(c.euler);
        g->transform().localScale = c.scale;
        if (c.sphere) {
            auto* s = g->AddComponent<SphereCollider>();
            // The centre is in local space, so it turns with the object: (0, 0, 1) under a quarter
            // turn about y lands at (1, 0, 0). A ray along x = 0 then misses the 0.5 radius by
            // half a unit, while one along x = 1 hits at 5 - 0.5 = 4.5.
            s->center = c.centre;
            // The largest scale axis applies to the whole sphere: 0.5 under a scale of (1, 3, 1)
            // becomes 1.5, even for a ray along z, so the distance is 5 - 1.5 = 3.5.
            s->radius = c.sizeOrRadius;
        } else {
            auto* b = g->AddComponent<BoxCollider>();
            b->center = c.centre;
            b->size = Vec3(c.sizeOrRadius);
        }
        RaycastHit hit;
        bool got = Physics::Raycast(c.ray, hit);
        EXPECT_EQ(got, c.distance >= 0);
        // Guards the detail checks: after a wrong hit or miss, which the line above has already
        // reported, there is nothing meaningful to compare.
        if (got && c.distance >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            // The length of the difference covers all three components in one check.
            EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.f, 1e-4f);
            EXPECT_NEAR(glm::distance(hit.point, c.ray.GetPoint(c.distance)), 0.f, 1e-4f);
        }
        // Needed before the next row: a leftover box at the origin would stop most of the later
        // rays and turn the expected misses into hits.
        engine.scene().DestroyImmediate(g);
    }
}

TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreNeverHit) {
    Ray ray({0, 0, -10}, {0, 0, 1});
    auto* a = Box("a", {0, 0, 0});
    auto* b = Box("b", {0, 0, 2});
    auto* c = Box("c", {0, 0, 4});
    Box("ignored", {0, 0, -2}, LayerMask::kIgnoreRaycastLayer);  // skipped by the default mask
    // Three ways out of a cast are in play: a is disabled as a component, b through its object,
    // and the box at z = -2 by its layer. Only c, the farthest, is left to hit.
    a->SetEnabled(false);
    b->gameObject().SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.get(), c);

    engine.scene().DestroyImmediate(&c->gameObject());
    EXPECT_FALSE(hit.collider);  // a kept hit reads as none once its collider is gone
    EXPECT_FALSE(
        Physics::Raycast(ray, hit, Physics::kInfinity, ~LayerMask::Bit(LayerMask::kIgnoreRaycastLayer)));
    // The object was there all along, so switching the collider back on is enough for the ray to
    // find it again.
    a->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(ray));

    LogCapture cap;
    Ray broken;
    broken.direction = {0, 0, 0};  // set by hand: the constructor would have made it +z
    EXPECT_FALSE(Physics::Raycast(broken));
    EXPECT_TRUE(cap.Contains("Physics.Raycast: the ray needs a finite origin and a non-zero direction"));
    // Box a is enabled and in the way here, so the miss comes from the negative reach alone.
    EXPECT_FALSE(Physics::Raycast(ray, -1.f));
}

TEST_F(RaycastTest, TheBufferedCastWritesAtMostItsBufferNearestFirst) {
    // Created out of order on purpose, so the nearest-first result can't come from creation order.
    Box("third", {0, 0, 4});
    Box("first", {0, 0, 0});
    Box("second", {0, 0, 2});
    Box("other layer", {0, 0, 1}, 3);
    Ray ray({0, 0, -10}, {0, 0, 1});

    // Longer than the limit of 2 passed below, so a write past that limit would show in hits[2].
    RaycastHit hits[4];
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits, 2, Physics::kInfinity, ~LayerMask::Bit(3)), 2);
    EXPECT_EQ(hits[0].gameObject()->name(), "first");
    EXPECT_EQ(hits[1].gameObject()->name(), "second");
    EXPECT_FALSE(hits[2].collider);  // untouched beyond the count

    // The default mask includes layer 3, so the box at z = 1 now comes between "first" and
    // "second".
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits, 4), 4);
    EXPECT_EQ(hits[1].gameObject()->name(), "other layer");
    for (int i = 1; i < 4; ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    // The front faces are 9.5, 10.5, 11.5 and 13.5 away, so a reach of 10.5 takes in the second
    // box exactly at the limit.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits, 4, 10.5f), 2);  // only those within reach
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits, 0), 0);

    LogCapture cap;
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, nullptr, 3), 0);
    EXPECT_TRUE(cap.Contains("Physics.RaycastNonAlloc: no buffer for 3 hits"));
}

TEST(LayerMask, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    LayerMask::SetLayerName(9, "Houses");
    // Each name adds its own bit: layer 0 gives 1 and layer 9 gives 512, together 513.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Houses"}), (1 << 0) | (1 << 9));
    EXPECT_EQ(LayerMask::LayerToName(9), "Houses");
    LogCapture cap;
    // An unknown name adds no bit and is logged, so a misspelt layer gives an empty mask rather
    // than some other layer.
    EXPECT_EQ(LayerMask::GetMask({"Nope"}), 0);
    EXPECT_TRUE(cap.Contains("LayerMask: no layer named \"Nope\""));
    LayerMask::SetLayerName(32, "x");
    EXPECT_TRUE(cap.Contains("LayerMask: no layer 32 (layers are 0 to 31)"));
    // Out of range gives 0 instead of a shift by 40, which is undefined for a 32-bit int.
    EXPECT_EQ(LayerMask::Bit(40), 0);
    LayerMask::SetLayerName(9, "");
}
