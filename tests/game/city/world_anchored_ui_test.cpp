/*
 * Moves a world point in front of, beside, above and behind a camera and checks after a frame
 * whether the canvas holding the rectangle that follows it is still active. The parameterized
 * cases compare culling on and off, then bring the point back to prove that hiding is reversible.
 * The remaining tests cover what goes on while the canvas is off: the rectangle keeps being
 * placed, and a spot holds back its vault text until the return. A move shows its effect only
 * after the next frame has run.
 */
#include "game/city/world_anchored_ui.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/city/city_house.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

using engine::Canvas;
using engine::Vec2;
using engine::Vec3;

namespace {

// A camera at the origin looking along +z, a root canvas holding one anchored rectangle, and the
// world point it follows.
struct AnchoredWorld {
    // The scene in this engine holds the objects behind the raw pointers below, so they are good
    // only as long as this struct lives.
    engine::Engine e;
    Canvas* canvas = nullptr;
    WorldAnchoredUI* ui = nullptr;
    engine::GameObject* point = nullptr;

    explicit AnchoredWorld(bool cull) {
        e.scene().CreateObject("cam")->AddComponent<engine::Camera>();
        engine::GameObject* root = e.scene().CreateObject("SpotCanvas");
        canvas = root->AddComponent<Canvas>();
        engine::GameObject* visuals = e.scene().CreateObject("UIVisuals", &root->transform());
        auto* rt = visuals->AddComponent<engine::RectTransform>();
        rt->SetAnchors(Vec2(0.5f), Vec2(0.5f));
        rt->SetSizeDelta(Vec2(640, 330));
        point = e.scene().CreateObject("anchor");
        point->transform().SetPosition(Vec3(0, 0, 10));
        ui = visuals->AddComponent<WorldAnchoredUI>();
        ui->target = &point->transform();
        ui->cullCanvas = cull;
    }
    // Looks in the list of active canvases, so a test sees whether the canvas takes part at all,
    // not just its own flag.
    bool CanvasListed() const {
        const auto all = Canvas::ActiveCanvases();
        return std::find(all.begin(), all.end(), canvas) != all.end();
    }
};

struct CullCase {
    const char* what;
    bool cull;
    Vec3 point;
    bool listed;
};

class WorldAnchoredUICullTest : public ::testing::TestWithParam<CullCase> {};

TEST_P(WorldAnchoredUICullTest, TheCanvasDrawsOnlyWhileItsRectangleCanBeSeen) {
    const CullCase& c = GetParam();
    AnchoredWorld w(c.cull);
    // Proves the canvas starts out listed, so a later absence can only come from the move.
    w.e.RunFrame();
    ASSERT_TRUE(w.CanvasListed()) << "on screen at the start";
    w.point->transform().SetPosition(c.point);
    w.e.RunFrame();
    EXPECT_EQ(w.CanvasListed(), c.listed) << c.what;
    // Back in front of the camera: shown again, wherever it was.
    w.point->transform().SetPosition(Vec3(0, 0, 10));
    w.e.RunFrame();
    EXPECT_TRUE(w.CanvasListed()) << c.what;
    EXPECT_TRUE(w.canvas->enabled()) << c.what;
}

// At x = 7 the point itself is past the edge, but the 640 wide rectangle around it still reaches
// into view, so it must stay listed; x = 500 leaves no overlap.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldAnchoredUICullTest,
    ::testing::Values(CullCase{"in view", true, Vec3(0, 0, 10), true},
                      CullCase{"just past the edge, within its own size", true, Vec3(7, 0, 10), true},
                      CullCase{"far to the side", true, Vec3(500, 0, 10), false},
                      CullCase{"far above", true, Vec3(0, 500, 10), false},
                      CullCase{"behind the camera", true, Vec3(0, 0, -10), false},
                      CullCase{"far to the side, culling off", false, Vec3(500, 0, 10), true},
                      CullCase{"behind the camera, culling off", false, Vec3(0, 0, -10), true}));

TEST(WorldAnchoredUITest, ACulledRectangleStillFollowsItsPoint) {
    AnchoredWorld w(/*cull=*/true);
    w.point->transform().SetPosition(Vec3(500, 0, 10));
    w.e.RunFrame();
    ASSERT_FALSE(w.canvas->enabled());
    auto* rt = w.ui->gameObject().GetComponent<engine::RectTransform>();
    // Taken while the canvas is already off, so a larger x after the move from 500 to 600 can only
    // come from placement during culling.
    const float far = rt->anchoredPosition().x;
    w.point->transform().SetPosition(Vec3(600, 0, 10));
    w.e.RunFrame();
    EXPECT_GT(rt->anchoredPosition().x, far) << "the off-screen rectangle keeps being placed";
}

// A spot whose UI is culled draws its vault text when the UI comes back on screen, not before.
TEST(WorldAnchoredUITest, ACulledSpotDrawsItsVaultWhenItsUIComesBack) {
    AnchoredWorld w(/*cull=*/true);
    auto* text = w.ui->gameObject().AddComponent<engine::Text>();
    engine::GameObject* spotObject = w.e.scene().CreateObject("spot");
    spotObject->SetActive(false);  // its fields are set before it wakes
    auto* spot = spotObject->AddComponent<CityHouse>();
    spot->uiVisualsGO = &w.ui->gameObject();
    spot->profitText = text;
    spotObject->SetActive(true);
    spot->InitializeHouse(0, 100.f, {}, -1, 10, /*loading=*/true);
    w.e.RunFrame();
    spot->UpdateProgressBar(5);
    EXPECT_EQ(text->text, "5/100") << "on screen: at once";
    w.point->transform().SetPosition(Vec3(500, 0, 10));
    w.e.RunFrame();
    ASSERT_TRUE(w.ui->culled());
    // Two updates while hidden: the text must stay at 5/100 and later jump straight to 9/100, with
    // 7 never drawn.
    spot->UpdateProgressBar(7);
    spot->UpdateProgressBar(9);
    EXPECT_EQ(text->text, "5/100") << "off screen: not redrawn";
    w.point->transform().SetPosition(Vec3(0, 0, 10));
    w.e.RunFrame();
    EXPECT_FALSE(w.ui->culled());
    EXPECT_EQ(text->text, "9/100") << "back on screen: the latest vault";
}

}  // namespace
