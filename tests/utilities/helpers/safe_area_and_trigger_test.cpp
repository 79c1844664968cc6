// The safe-area anchors and the self-clearing flag.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_feed.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/scene_fields.h"
#include "utilities/helpers/safe_area_manager.h"
#include "utilities/helpers/trigger_bool.h"

using namespace engine;
using ZUtilities::SafeAreaManager;
using ZUtilities::TriggerBool;

// Anchors are fractions of the screen: the bottom edge is 132 / 2340 = 0.05641 and the top edge
// (132 + 2076) / 2340 = 0.94359. The width is full, so x stays 0 to 1.
TEST(SafeAreaManager, AnchorsTheChosenRectanglesToTheSafeArea) {
    Engine e;
    InputFeed::SetScreen(1080, 2340, 400);
    InputFeed::SetSafeArea(Rect(0, 132, 1080, 2076));
    GameObject* canvasGO = e.scene().CreateObject("canvas");
    // Kept inactive until the list has been applied, so the manager already has its rectangles
    // when activation sets the anchors. The screen and safe area must be set before that too.
    canvasGO->SetActive(false);
    canvasGO->AddComponent<RectTransform>();
    canvasGO->AddComponent<Canvas>();
    testsupport::SceneFields data;
    Json list = Json::array();
    std::vector<RectTransform*> panels;
    for (const char* name : {"top", "bottom", "untouched"}) {
        GameObject* p = e.scene().CreateObject(name, &canvasGO->transform());
        auto* rt = p->AddComponent<RectTransform>();
        rt->SetAnchors(Vec2(0, 0), Vec2(1, 1));
        rt->SetSizeDelta(Vec2(0, 0));
        panels.push_back(rt);
        data.refs[name] = p;
        // The third panel is left out of the list as a control; its anchors must still be the full
        // stretch set above.
        if (std::string(name) != "untouched") list.push_back({{"ref", name}});
    }
    auto* safe = canvasGO->AddComponent<SafeAreaManager>();
    ASSERT_TRUE(data.Apply(*safe, Json{{"safeAreaTransforms", list}}));
    canvasGO->SetActive(true);

    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(panels[i]->anchorMin().x, 0.f, 1e-6f);
        EXPECT_NEAR(panels[i]->anchorMin().y, 0.05641f, 1e-5f);
        EXPECT_NEAR(panels[i]->anchorMax().x, 1.f, 1e-6f);
        EXPECT_NEAR(panels[i]->anchorMax().y, 0.94359f, 1e-5f);
        // Zero offsets: the rectangle now covers the safe area in pixels.
        Rect r = panels[i]->GetWorldRect();
        EXPECT_NEAR(r.y, 132.f, 0.01f);
        EXPECT_NEAR(r.height, 2076.f, 0.01f);
    }
    EXPECT_EQ(panels[2]->anchorMax(), Vec2(1, 1));

    InputFeed::SetSafeArea(Rect(0, 0, 1080, 2340));  // later changes are not followed
    e.RunFrame();
    EXPECT_NEAR(panels[0]->anchorMin().y, 0.05641f, 1e-5f);
    // The input feed is static and outlives this test's engine, so the screen and safe area are
    // reset for later tests.
    InputFeed::Reset();
}

TEST(SafeAreaManager, WithoutACanvasItIsReported) {
    Engine e;
    LogCapture cap;
    // The object is active, so adding the component is enough to raise the report; the log capture
    // must already exist by then.
    e.scene().CreateObject("panel")->AddComponent<SafeAreaManager>();
    EXPECT_TRUE(cap.Contains("SafeAreaManager on 'panel': needs a Canvas on its object"));
}

TEST(TriggerBool, ReadingClearsTheFlag) {
    TriggerBool t;
    EXPECT_FALSE(t.Trigger());
    t.SetTrigger(true);
    EXPECT_TRUE(t.Trigger());
    EXPECT_FALSE(t.Trigger());
    // Setting false withdraws a pending trigger, so a later read finds nothing.
    t.SetTrigger(true);
    t.SetTrigger(false);
    EXPECT_FALSE(t.Trigger());

    testsupport::SceneFields data;
    // A flag loaded as true from scene data behaves like SetTrigger(true): the first read returns
    // it and clears it.
    ASSERT_TRUE(data.Read(t, Json::parse(R"({"trigger": true})")));
    EXPECT_TRUE(t.Trigger());
    EXPECT_FALSE(t.Trigger());
}
