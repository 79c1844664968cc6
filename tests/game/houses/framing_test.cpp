// Each shipped house played through on a 9:16 phone and on taller ones: when the camera has
// framed the selected object, the object's pieces sit between the bar and buttons at the top and
// the choice panel at the bottom, and the first-run hint covers none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/makeover/customizable_object.h"
#include "game/makeover/facade.h"
#include "game/skinning/group_base_skinner.h"
#include "platform/core/rect.h"
#include "platform/input/input_feed.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/houses/houses_world.h"

namespace {

using housestest::World;

struct Phone {
    const char* name;
    int width, height;
};

struct Case {
    Phone phone;
    int level;  // levels 1 to 50 play House_0 to House_49
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.phone.name << " level " << c.level;
}

// The top of the lowest piece of the overlay along the top edge that a framed object must clear.
const char* const kTopPieces[] = {"TopBar", "CityButton", "ProgressStrip", "MuteButton", "MusicButton"};

// Screen pixels (bottom-left origin) covered by the object's skinned pieces.
engine::Rect ScreenRect(const engine::Camera& camera, CustomizableObject& o) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& r : o.groupSkinner->Skinners()) {
        if (!r) continue;
        const engine::Bounds b = r->bounds();
        for (int k = 0; k < 8; ++k) {
            const engine::Vec3 corner(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                                      k & 4 ? b.max().z : b.min().z);
            const engine::Vec3 p = camera.WorldToScreenPoint(corner);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const engine::Rect& p, const engine::Rect& q) {
    const float dx = std::min(p.x + p.width, q.x + q.width) - std::max(p.x, q.x);
    const float dy = std::min(p.y + p.height, q.y + q.height) - std::max(p.y, q.y);
    return dx > 0.5f && dy > 0.5f;
}

class Framing : public ::testing::TestWithParam<Case> {
  protected:
    void TearDown() override { engine::InputFeed::SetScreen(1080, 1920); }
};

}  // namespace

TEST_P(Framing, EverySelectedObjectShowsBetweenTheTopBarAndThePanel) {
    const Case& c = GetParam();
    engine::InputFeed::SetScreen(c.phone.width, c.phone.height);
    World w;
    w.store->SetInt("CURRENT_LEVEL", c.level);
    if (c.level > 1) w.store->SetInt("TUTORIAL_SHOWN", 1);  // the hint shows once, on the first run
    ASSERT_TRUE(w.StartPainting()) << ::testing::PrintToString(w.loadErrors);
    w.SetCoins(1e6f);
    engine::Canvas::RefreshAll();

    float topEdge = float(c.phone.height);
    for (const char* name : kTopPieces) {
        auto* rt = w.Get<engine::RectTransform>(name);
        ASSERT_NE(rt, nullptr) << name;
        topEdge = std::min(topEdge, rt->GetWorldRect().y);
    }
    auto* panel = w.Get<engine::RectTransform>("Selection");
    auto* hint = w.Get<engine::RectTransform>("Tutorial");
    ASSERT_TRUE(panel && hint);
    const engine::Rect panelRect = panel->GetWorldRect();
    const float panelTop = panelRect.y + panelRect.height;

    int framed = 0;
    for (int guard = 0; guard < 40 && w.selected(); ++guard) {
        CustomizableObject* o = w.selected();
        // Let the framing blend that the selection started come to rest.
        ASSERT_FALSE(w.views.empty());
        const World::ViewRequest v = w.views.back();
        w.For(v.delay + v.duration + 0.2);
        ASSERT_EQ(w.selected(), o) << "the selection moved on by itself";
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);

        const engine::Rect r = ScreenRect(*camera, *o);
        const std::string what = w.house()->GetName() + " " + o->gameObject().name();
        EXPECT_GE(r.y, panelTop - 0.5f) << what << " reaches under the panel";
        EXPECT_LE(r.y + r.height, topEdge + 0.5f) << what << " reaches under the top bar or its buttons";
        EXPECT_GE(r.x, -0.5f) << what << " leaves the screen on the left";
        EXPECT_LE(r.x + r.width, c.phone.width + 0.5f) << what << " leaves the screen on the right";
        if (w.Visible("Tutorial")) {
            EXPECT_FALSE(Overlap(r, hint->GetWorldRect())) << "the hint covers " << what;
        }
        ++framed;

        w.TapSlot(1);
        w.Press("BuyButton");
        const auto done = [&] { return w.StoredInt("CURRENT_LEVEL") > c.level; };
        ASSERT_TRUE(w.Until([&] { return done() || (w.selected() != o && w.Painting()); }, 15)) << what;
        if (done()) break;
    }
    EXPECT_GE(framed, 4) << "played through fewer objects than any shipped house has";
}

INSTANTIATE_TEST_SUITE_P(Houses, Framing, ::testing::ValuesIn([] {
                             std::vector<Case> cases;
                             for (Phone p : {Phone{"Portrait9x16", 1080, 1920},
                                             Phone{"Tall9x19_5", 1080, 2340}, Phone{"Tall9x21", 1080, 2520}})
                                 for (int level = 1; level <= 50; ++level) cases.push_back({p, level});
                             return cases;
                         }()),
                         [](const auto& info) {
                             return std::string(info.param.phone.name) + "_Level" +
                                    std::to_string(info.param.level);
                         });
