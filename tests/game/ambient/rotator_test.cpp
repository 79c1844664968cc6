// Rotator: a constant spin about the object's own axes, driven by the frame time.
#include "game/ambient/rotator.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "tests/support/scene_fields.h"

using namespace engine;

namespace {
bool Near(Vec3 a, Vec3 b) {
    return glm::distance(a, b) < 1e-4f;
}
}  // namespace

TEST(Rotator, QuarterTurnPerSecondAboutOwnUpAxis) {
    Engine e;
    GameObject* go = e.scene().CreateObject("house");
    // Tipped forward first, so that its own up axis is not the world's.
    go->transform().localRotation = AngleAxis(90, Vec3(1, 0, 0));
    const Vec3 ownUp = go->transform().up();
    auto* rot = go->AddComponent<Rotator>();
    testsupport::SceneFields data;
    ASSERT_TRUE(data.Apply(*rot, {{"EulerAngles", {0, 90, 0}}}));

    e.RunFrames(60);  // one second at 1/60
    const Quat expected = AngleAxis(90, ownUp) * AngleAxis(90, Vec3(1, 0, 0));
    EXPECT_TRUE(SameRotation(go->transform().rotation(), expected));
    EXPECT_TRUE(Near(go->transform().up(), ownUp)) << "the spin axis itself does not move";
}

TEST(Rotator, TurnsInEngineEulerOrderWithinOneFrame) {
    Engine e;
    GameObject* go = e.scene().CreateObject("spinner");
    auto* rot = go->AddComponent<Rotator>();
    rot->EulerAngles = Vec3(90, 90, 0);
    e.RunFrame(1.0);
    // z, then x, then y about the object's axes: x = 90 tips forward to down, y = 90 then
    // turns it about the world y, leaving it pointing down.
    EXPECT_TRUE(Near(go->transform().forward(), Vec3(0, -1, 0)));
    EXPECT_TRUE(Near(go->transform().up(), Euler(0, 90, 0) * Vec3(0, 0, 1)));
}

TEST(Rotator, DisabledRotatorStaysStill) {
    Engine e;
    GameObject* go = e.scene().CreateObject("house");
    auto* rot = go->AddComponent<Rotator>();
    rot->EulerAngles = Vec3(0, 45, 0);
    rot->SetEnabled(false);
    e.RunFrames(30);
    EXPECT_TRUE(SameRotation(go->transform().rotation(), Identity()));
    rot->SetEnabled(true);
    e.RunFrame(1.0);
    EXPECT_TRUE(SameRotation(go->transform().rotation(), AngleAxis(45, Vec3(0, 1, 0))));
}
