// The shipped scene's UI on a 9:16 phone and on taller ones: no two pieces that show together
// cover each other (the buttons under the top bar, the strip, the hint and the panel, the slots
// and their prices, the level-complete titles).
#include <gtest/gtest.h>

#include <utility>

#include "platform/input/input_feed.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/makeover/makeover_world.h"

using makeovertest::World;

namespace {
const std::string kResources = std::string(TINTTOWN_RESOURCES_DIR);

struct Aspect {
    const char* name;
    int width, height;
};
void PrintTo(const Aspect& a, std::ostream* os) {
    *os << a.name;
}

// Pairs that show at the same time and must keep apart.
const std::vector<std::pair<const char*, const char*>> kApart = {
    // under the top bar, in the paint view
    {"TopBar", "CityButton"},
    {"TopBar", "ProgressStrip"},
    {"TopBar", "MuteButton"},
    {"TopBar", "MusicButton"},
    {"TopBar", "PaintButton"},
    {"CityButton", "ProgressStrip"},
    {"CityButton", "MuteButton"},
    {"CityButton", "MusicButton"},
    {"ProgressStrip", "MuteButton"},
    {"ProgressStrip", "MusicButton"},
    {"MuteButton", "MusicButton"},
    {"PaintButton", "MusicButton"},
    {"level_text", "CoinBar"},
    // the first-run hint sits above the panel's edge
    {"Tutorial", "Selection"},
    {"Arrow", "Selection"},
    {"Tutorial", "ProgressStrip"},
    {"Tutorial", "CityButton"},
    // the panel
    {"object_name", "Frame0"},
    {"Frame0", "Frame1"},
    {"Frame1", "Frame2"},
    {"Frame2", "Frame3"},
    {"price0", "PriceCoin1"},
    {"price1", "PriceCoin2"},
    {"price2", "PriceCoin3"},
    {"price0", "Frame1"},
    {"price1", "Frame2"},
    {"price2", "Frame3"},
    {"price0", "BuyButton"},
    {"price1", "BuyButton"},
    {"price2", "BuyButton"},
    {"price3", "BuyButton"},
    {"value0", "BuyButton"},
    {"value1", "BuyButton"},
    {"value2", "BuyButton"},
    {"value3", "BuyButton"},
    {"ValueStar1", "BuyButton"},
    {"ValueStar2", "BuyButton"},
    {"buy_label", "BuyCoin"},
    {"BuyCoin", "buy_price"},
    // the level-complete screen
    {"lc_title", "lc_earned"},
    {"lc_earned", "lc_sub"},
    {"lc_title", "lc_sub"},
    {"Banner", "ContinueButton"},
    {"Banner", "TopBar"},
    {"Banner", "ProgressStrip"},
    {"Banner", "MuteButton"},
    {"Banner", "MusicButton"},
};

class UiOverlap : public ::testing::TestWithParam<Aspect> {
  protected:
    void TearDown() override { engine::InputFeed::SetScreen(1080, 1920); }
};
}  // namespace

TEST_P(UiOverlap, NamedPiecesKeepApart) {
    const Aspect& a = GetParam();
    World w(kResources);
    engine::InputFeed::SetScreen(a.width, a.height);
    ASSERT_TRUE(w.LoadMain());
    engine::Canvas::RefreshAll();
    const engine::Rect screen{0, 0, float(a.width), float(a.height)};
    for (const auto& [first, second] : kApart) {
        auto* r1 = w.Get<engine::RectTransform>(first);
        auto* r2 = w.Get<engine::RectTransform>(second);
        ASSERT_TRUE(r1 && r2) << first << " / " << second;
        const engine::Rect p = r1->GetWorldRect(), q = r2->GetWorldRect();
        const float dx = std::min(p.x + p.width, q.x + q.width) - std::max(p.x, q.x);
        const float dy = std::min(p.y + p.height, q.y + q.height) - std::max(p.y, q.y);
        EXPECT_FALSE(dx > 0.5f && dy > 0.5f)
            << first << " overlaps " << second << " by " << dx << " x " << dy;
        for (const engine::Rect& r : {p, q})  // and both stay on screen
            EXPECT_TRUE(r.x >= screen.x - 0.5f && r.y >= -0.5f && r.x + r.width <= screen.width + 0.5f &&
                        r.y + r.height <= screen.height + 0.5f)
                << (r.x == p.x && r.y == p.y ? first : second) << " leaves the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, UiOverlap,
                         ::testing::Values(Aspect{"Portrait9x16", 1080, 1920},
                                           Aspect{"Tall9x19_5", 1080, 2340}, Aspect{"Tall9x21", 1080, 2520},
                                           Aspect{"Wide3x4", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });
