// Transform chains: world and local conversions through rotated, non-uniformly scaled parents,
// and parents scaled to zero on an axis (a pop-in animation starts there) that must not turn
// their children's positions into NaN.
#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

using namespace engine;

namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Root -> Middle -> Leaf, each level moved, turned and scaled its own way.
class TransformChain : public ::testing::Test {
  protected:
    TransformChain() {
        root = &engine.scene().CreateObject("Root")->transform();
        middle = &engine.scene().CreateObject("Middle", root)->transform();
        leaf = &engine.scene().CreateObject("Leaf", middle)->transform();
        root->localPosition = Vec3(10, -4, 2);
        root->localRotation = Euler(0, 30, 0);
        root->localScale = Vec3(2, 1, 0.5f);
        middle->localPosition = Vec3(-1, 3, 5);
        middle->localRotation = Euler(20, 0, -45);
        middle->localScale = Vec3(1, 3, 1);
        leaf->localPosition = Vec3(0.5f, 0.25f, -2);
        leaf->localRotation = Euler(-10, 75, 5);
        leaf->localScale = Vec3(0.25f, 0.25f, 4);
    }
    Engine engine;
    Transform* root;
    Transform* middle;
    Transform* leaf;
};

}  // namespace

TEST_F(TransformChain, WorldToLocalUndoesLocalToWorldAtEveryLevel) {
    const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-7, 0.5f, 12}, {100, -50, 25}};
    for (Transform* t : {root, middle, leaf}) {
        SCOPED_TRACE(t->gameObject().name());
        const Mat4 product = t->worldToLocalMatrix() * t->localToWorldMatrix();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(product[c][r], c == r ? 1.f : 0.f, 1e-4f) << c << "," << r;
        for (Vec3 p : points) {
            ExpectNear(t->InverseTransformPoint(t->TransformPoint(p)), p);
            ExpectNear(t->TransformPoint(t->InverseTransformPoint(p)), p);
        }
    }
    leaf->SetPosition(Vec3(3, 1, -8));
    ExpectNear(leaf->position(), Vec3(3, 1, -8));
}

TEST_F(TransformChain, AParentScaledToZeroKeepsItsChildrenFinite) {
    struct Case {
        const char* what;
        Vec3 middleScale;
    } cases[] = {
        {"flat in x", {0, 3, 1}},
        {"flat in y", {1, 0, 1}},
        {"flat in z", {1, 3, 0}},
        {"collapsed to a point", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        middle->localScale = c.middleScale;
        leaf->localPosition = Vec3(0.5f, 0.25f, -2);
        const Vec3 target(3, 1, -8);
        leaf->SetPosition(target);
        EXPECT_TRUE(Finite(leaf->localPosition))
            << leaf->localPosition.x << " " << leaf->localPosition.y << " " << leaf->localPosition.z;
        EXPECT_TRUE(Finite(leaf->position()));
        EXPECT_TRUE(Finite(middle->InverseTransformPoint(target)));
        // The axes that keep their size still place the leaf where it was asked to go.
        const Vec3 reached = middle->InverseTransformPoint(leaf->position());
        const Vec3 wanted = middle->InverseTransformPoint(target);
        for (int axis = 0; axis < 3; ++axis) {
            if (c.middleScale[axis] != 0) {
                EXPECT_NEAR(reached[axis], wanted[axis], 1e-3f) << "axis " << axis;
            }
        }

        middle->localScale = Vec3(1, 3, 1);  // the pop-in ends: the leaf is somewhere real again
        EXPECT_TRUE(Finite(leaf->position()));
    }
}
