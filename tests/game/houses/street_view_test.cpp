// The street of every shipped house, each with all its upgrades on, seen lot by lot on a 9:16
// phone and on taller ones: the house stands whole between the top bar's buttons and the street's
// lower band and inside the screen's sides, and its lot sign is on screen too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/city/city_drag_controller.h"
#include "game/city/city_house.h"
#include "game/city/city_manager.h"
#include "platform/core/rect.h"
#include "platform/input/input_feed.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/houses/houses_world.h"

namespace {

using housestest::World;

// One screen to test, in pixels. The name also becomes the suffix of the generated test's name, so
// it may hold only letters, digits and underscores.
struct Phone {
    const char* name;
    int width, height;
};
// GoogleTest finds this by argument lookup and prints the phone's name in failure messages instead
// of the struct's raw bytes.
void PrintTo(const Phone& p, std::ostream* os) {
    *os << p.name;
}

constexpr int kHouses = 50;
// The overlay along the top edge in the street view.
const char* const kTopPieces[] = {"TopBar", "PaintButton", "MuteButton", "MusicButton"};

// Screen pixels (bottom-left origin) covered by the world boxes of `boxes`.
engine::Rect ScreenRect(const engine::Camera& camera, const std::vector<engine::Bounds>& boxes) {
    // The extremes start inverted so that the first corner replaces all four. An empty list would
    // leave them inverted and give a negative width and height, so callers pass at least one box.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::Bounds& b : boxes)
        for (int k = 0; k < 8; ++k) {
            // The three low bits of k pick the max or min side per axis: k = 5 (binary 101) takes
            // max x, min y, max z. All eight corners are projected because, in perspective, any of
            // them can be the outermost on screen.
            const engine::Vec3 corner(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                                      k & 4 ? b.max().z : b.min().z);
            const engine::Vec3 p = camera.WorldToScreenPoint(corner);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

class StreetView : public ::testing::TestWithParam<Phone> {
  protected:
    // The screen size is static state that outlives the test, so it is put back even when an
    // ASSERT ends the test early.
    void TearDown() override { engine::InputFeed::SetScreen(1080, 1920); }
};

}  // namespace

TEST_P(StreetView, EveryHouseAndItsLotSignShowWholeBetweenTheTopButtonsAndTheBand) {
    const Phone& phone = GetParam();
    World w;
    engine::InputFeed::SetScreen(phone.width, phone.height);
    // Fifty levels played: House_0 to House_49 on lots 0 to 49, every upgrade bought.
    for (int i = 0; i < kHouses; ++i) {
        const std::string name = "House_" + std::to_string(i) + "_Low";
        auto prefab = w.Template("Houses/" + name);
        const House* h = prefab && prefab->root ? prefab->root->GetComponent<House>() : nullptr;
        ASSERT_NE(h, nullptr) << name;
        // The cast comes before the subtraction, so a house without upgrades gives -1 rather than
        // a wrapped unsigned value.
        const int last = static_cast<int>(h->GetUpgrades().size()) - 1;
        // Lot 0 with a four-upgrade house stores "1,House_0_Low,0,3" under SPOT_0HOUSE: the level
        // is the lot plus one and the last field is the index of the last upgrade.
        w.store->SetString("SPOT_" + std::to_string(i) + "HOUSE",
                           std::to_string(i + 1) + "," + name + ",0," + std::to_string(last));
    }
    w.store->SetInt("CITY_OCCUPIED_SPOTS", kHouses);
    w.store->SetInt("CITY_TOTAL_SPOTS", kHouses + 3);
    w.store->SetInt("CURRENT_LEVEL", kHouses + 1);
    w.store->SetInt("TUTORIAL_SHOWN", 1);
    ASSERT_TRUE(w.LoadMain()) << ::testing::PrintToString(w.loadErrors);
    w.Frames(2);
    CityManager* city = CityManager::Instance.get();
    ASSERT_NE(city, nullptr);
    // Completes the street's rebuild now, since the loop below needs a house on each of the 50
    // lots.
    city->FinishRebuild();
    w.Press("CityButton");
    w.For(1.5);
    engine::Canvas::RefreshAll();

    // Rects grow upwards from y, so the lowest y among the pieces is the limit: bottoms at 1700
    // and 1650 give 1650. It applies across the full width, even where no button stands above the
    // house.
    float topEdge = float(phone.height);
    for (const char* name : kTopPieces) {
        auto* rt = w.Get<engine::RectTransform>(name);
        ASSERT_NE(rt, nullptr) << name;
        topEdge = std::min(topEdge, rt->GetWorldRect().y);
    }
    auto* band = w.Get<engine::RectTransform>("StreetBand");
    ASSERT_NE(band, nullptr);
    const float bandTop = band->GetWorldRect().y + band->GetWorldRect().height;
    // The lot sign's board, around the number written on it.
    auto spotTemplate = w.Template("Spots/CitySpot");
    ASSERT_TRUE(spotTemplate && spotTemplate->root);
    const engine::GameObject* board = nullptr;
    // Passing true includes inactive children. The board pointer refers into the template, which
    // spotTemplate keeps alive.
    for (const auto* t : spotTemplate->root->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject().name() == "Board") board = &t->gameObject();
    ASSERT_NE(board, nullptr);
    const engine::Vec3 boardSize = board->transform().localScale;

    CityDragController* drag = city->cityDragController.get();
    ASSERT_NE(drag, nullptr);
    for (int i = 0; i < kHouses; ++i) {
        drag->SelectHouse(i);
        w.Frames(3);
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        House* house = city->HouseAt(i);
        ASSERT_NE(house, nullptr) << "lot " << i;
        std::vector<engine::Bounds> boxes;
        // Passing false leaves out inactive pieces, so only what the lot really shows is measured.
        for (const engine::Renderer* r : house->gameObject().GetComponentsInChildren<engine::Renderer>(false))
            boxes.push_back(r->bounds());
        ASSERT_FALSE(boxes.empty());
        const std::string what = house->GetName() + " on lot " + std::to_string(i);
        const engine::Rect r = ScreenRect(*camera, boxes);
        // Half a pixel of slack absorbs float rounding: with the edge at 1650, 1650.4 passes and
        // 1650.6 fails.
        EXPECT_LE(r.y + r.height, topEdge + 0.5f) << what << " reaches under the top bar or its buttons";
        EXPECT_GE(r.y, bandTop - 0.5f) << what << " reaches into the street's lower band";
        EXPECT_GE(r.x, -0.5f) << what << " leaves the screen on the left";
        EXPECT_LE(r.x + r.width, phone.width + 0.5f) << what << " leaves the screen on the right";

        CityHouse* spot = city->Spot(i);
        ASSERT_TRUE(spot && spot->spotNumberTXT);
        const engine::Vec3 c = spot->spotNumberTXT->transform().position();
        // The sign is measured as a board-sized box on the world axes, centred on its number. Only
        // its left and right edges are checked.
        const engine::Rect sign = ScreenRect(*camera, {engine::Bounds(c, boardSize)});
        EXPECT_GE(sign.x, -0.5f) << "lot " << i << "'s sign is cut at the left edge";
        EXPECT_LE(sign.x + sign.width, phone.width + 0.5f)
            << "lot " << i << "'s sign is cut at the right edge";
    }
}

// The width stays 1080 and only the height grows: 2340 / 1080 is 19.5 / 9.
INSTANTIATE_TEST_SUITE_P(Phones, StreetView,
                         ::testing::Values(Phone{"Portrait9x16", 1080, 1920}, Phone{"Tall9x19_5", 1080, 2340},
                                           Phone{"Tall9x21", 1080, 2520}),
                         [](const auto& info) { return std::string(info.param.name); });
