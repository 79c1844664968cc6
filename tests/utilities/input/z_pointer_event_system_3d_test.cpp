// 3D hover events: single and multiple mode transitions, their order, the hit buffer and layers.
#include "utilities/input/z_pointer_event_system_3d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_feed.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "tests/support/scene_fields.h"
#include "utilities/input/z_pointer_handlers.h"

using namespace engine;
using namespace ZUtilities;

namespace {
// Points a ray from the camera through the pointer at boxes in the scene and checks which hover
// notifications arrive and in what order. The probe components write their notifications into this
// one list, which the fixture empties before each test. Box places targets, MakeSystem creates the
// component under test from JSON fields, and PointAt moves the pointer and runs one frame, so each
// call stands for one round of detection. Tests compare the list with the component's own record
// of what is hovered.
std::vector<std::string> events;

class HoverProbe : public Component, public IZPointerEnter, public IZPointerExit {
  public:
    // The text before the name is six characters long, which a test below relies on when it cuts
    // the name out with substr(6).
    void OnZPointerEnter() override { events.push_back("enter " + gameObject().name()); }
    void OnZPointerExit() override { events.push_back("exit " + gameObject().name()); }
};

// Implements just one of the two interfaces, as a receiver may take enters without exits.
class EnterOnly : public Component, public IZPointerEnter {
  public:
    void OnZPointerEnter() override { events.push_back("enter " + gameObject().name()); }
};

struct HoverTest : ::testing::Test {
    Engine e;
    ZPointerEventSystem3D* system = nullptr;
    // The boxes at x = 0 and y = 0 lie behind this point on one ray, one after another in depth,
    // while the corner point below misses them.
    const Vec2 centre{540, 960};
    const Vec2 empty{5, 5};

    void SetUp() override {
        events.clear();
        e.scene().CreateObject("cam")->AddComponent<Camera>();
    }
    GameObject* Box(const char* name, Vec3 at, bool probe = true, int layer = 0) {
        GameObject* g = e.scene().CreateObject(name);
        g->transform().SetPosition(at);
        g->SetLayer(layer);
        g->AddComponent<BoxCollider>();
        if (probe) g->AddComponent<HoverProbe>();
        return g;
    }
    void MakeSystem(const char* fields) {
        GameObject* g = e.scene().CreateObject("pointer");
        // Kept inactive until the fields are set, so the mode, buffer size and layer mask are in
        // place when the component wakes.
        g->SetActive(false);
        system = g->AddComponent<ZPointerEventSystem3D>();
        testsupport::SceneFields data;
        EXPECT_TRUE(data.Apply(*system, Json::parse(fields)));
        g->SetActive(true);
    }
    void PointAt(Vec2 p) {
        InputFeed::SetPointer(p);
        e.RunFrame();
    }
};
}  // namespace

TEST_F(HoverTest, SingleModeExitsTheOldObjectBeforeEnteringTheNew) {
    Box("A", Vec3(0, 0, 5));
    GameObject* b = Box("B", Vec3(0, 0, 5));
    b->transform().SetPosition(Vec3(2.5f, 0, 5));  // beside A
    MakeSystem(R"({"detectMultipleObjects": false})");
    // Worked out by the camera, so the test does not depend on its field of view.
    const Vec2 onB(Vec2(e.scene().FindObjectOfType<Camera>()->WorldToScreenPoint(Vec3(2.5f, 0, 5))));

    PointAt(centre);
    EXPECT_EQ(events, std::vector<std::string>{"enter A"});
    PointAt(centre);  // the same object: nothing
    EXPECT_EQ(events.size(), 1u);
    PointAt(onB);
    EXPECT_EQ(events, (std::vector<std::string>{"enter A", "exit A", "enter B"}));
    EXPECT_EQ(system->HoveredObject(), b);
    PointAt(empty);
    EXPECT_EQ(events.back(), "exit B");
    EXPECT_EQ(system->HoveredObject(), nullptr);
    PointAt(empty);
    // The four entries are the enter and exit of A and of B; a second frame over nothing adds no
    // further exit.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(HoverTest, SingleModeHoversOnlyTheNearestAndDropsADestroyedOneSilently) {
    Box("far", Vec3(0, 0, 9));
    GameObject* nearBox = Box("near", Vec3(0, 0, 5));
    MakeSystem(R"({"detectMultipleObjects": false})");
    PointAt(centre);
    EXPECT_EQ(events, std::vector<std::string>{"enter near"});
    Scene::Destroy(nearBox);
    e.RunFrame();  // removed at the end of this frame; next frame the far box is hit
    PointAt(centre);
    // There is no "exit near" between the two: a destroyed object is forgotten without a
    // notification.
    EXPECT_EQ(events, (std::vector<std::string>{"enter near", "enter far"}));
}

TEST_F(HoverTest, MultipleModeHoversUpToTheBufferSizeAndExitsInEntryOrder) {
    Box("A", Vec3(0, 0, 5));
    Box("B", Vec3(0, 0, 7));
    Box("C", Vec3(0, 0, 9));
    MakeSystem(R"({"detectMultipleObjects": true, "maxMultipleObjects": 2})");
    PointAt(centre);
    ASSERT_EQ(events.size(), 2u);  // only two of the three are hovered
    EXPECT_EQ(system->HoveredObjects().size(), 2u);
    // Which two of the three boxes fill the buffer is not assumed. The names are taken from what
    // was entered, and the exits are checked against them.
    std::vector<std::string> entered = events;
    events.clear();
    PointAt(centre);
    EXPECT_TRUE(events.empty());  // still hovered: no new notifications
    PointAt(empty);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "exit " + entered[0].substr(6));  // in the order they were entered
    EXPECT_EQ(events[1], "exit " + entered[1].substr(6));
    EXPECT_TRUE(system->HoveredObjects().empty());
}

TEST_F(HoverTest, MultipleModeSendsAFramesEntersBeforeItsExits) {
    GameObject* a = Box("A", Vec3(0, 0, 5));
    Box("B", Vec3(0, 0, 7));
    // The mode is not given, so this relies on multiple mode being the default. Three places leave
    // room for A, B and C together.
    MakeSystem(R"({"maxMultipleObjects": 3})");
    PointAt(centre);
    EXPECT_EQ(events.size(), 2u);
    events.clear();
    // Move A off the ray and put C on it: C's enter comes before A's exit.
    a->transform().SetPosition(Vec3(50, 0, 5));
    Box("C", Vec3(0, 0, 9));
    PointAt(centre);
    EXPECT_EQ(events, (std::vector<std::string>{"enter C", "exit A"}));
    ASSERT_EQ(system->HoveredObjects().size(), 2u);
    // Removing A closes the gap and C is added behind B, so the list stays in order of entry.
    EXPECT_EQ(system->HoveredObjects()[0]->name(), "B");
    EXPECT_EQ(system->HoveredObjects()[1]->name(), "C");
}

TEST_F(HoverTest, LayersOutsideTheMaskAreNeverEnteredAndObjectsWithoutReceiversAreQuiet) {
    Box("hidden", Vec3(0, 0, 4), true, 3);
    Box("plain", Vec3(0, 0, 6), false);
    Box("enterOnly", Vec3(0, 0, 8), false)->AddComponent<EnterOnly>();
    // In two's complement -9 has all bits set except the one worth 8, which is bit 3.
    MakeSystem(R"({"detectMultipleObjects": false, "detectableLayers": -9})");  // every layer but 3
    PointAt(centre);
    EXPECT_TRUE(events.empty());  // the nearest detectable object has no receiver
    // An object without a receiver still becomes the hovered one, and it hides "enterOnly" behind
    // it.
    EXPECT_EQ(system->HoveredObject()->name(), "plain");

    events.clear();
    GameObject* g = e.scene().CreateObject("pointer2");
    g->SetActive(false);
    auto* multi = g->AddComponent<ZPointerEventSystem3D>();
    testsupport::SceneFields data;
    // 8 is 1 << 3, the reverse of the mask above: layer 3 and nothing else.
    ASSERT_TRUE(data.Apply(*multi, Json::parse(R"({"maxMultipleObjects": 5, "detectableLayers": 8})")));
    // The first component is switched off so that only the new one can write to the list.
    system->SetEnabled(false);
    g->SetActive(true);
    PointAt(centre);
    EXPECT_EQ(events, std::vector<std::string>{"enter hidden"});  // only layer 3
    PointAt(empty);
    EXPECT_EQ(events.back(), "exit hidden");
}

TEST_F(HoverTest, DisablingPausesWithoutExitsAndResumesFromTheSameState) {
    Box("A", Vec3(0, 0, 5));
    MakeSystem(R"({"detectMultipleObjects": false})");
    PointAt(centre);
    system->SetEnabled(false);
    // The pointer leaves A while detection is off, so the component still holds A as hovered when
    // it is switched on again.
    PointAt(empty);
    EXPECT_EQ(events, std::vector<std::string>{"enter A"});
    system->SetEnabled(true);
    PointAt(centre);
    EXPECT_EQ(events.size(), 1u);  // still hovered from before
    PointAt(empty);
    EXPECT_EQ(events.back(), "exit A");
}

TEST_F(HoverTest, AnEmptyHitBufferHoversNothing) {
    Box("A", Vec3(0, 0, 5));
    // The box is on the ray, but with no room in the buffer no hit can be recorded.
    MakeSystem(R"({"maxMultipleObjects": 0})");
    PointAt(centre);
    EXPECT_TRUE(events.empty());
}
