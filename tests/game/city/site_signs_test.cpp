// An empty lot says what builds it: a sign on its site reads "Finish level N to build here", N
// the level whose house will stand there, shown on screen while the lot is in view. The street
// lends a few signs to the empty lots around the one in view, however many lots it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/city/city_drag_controller.h"
#include "game/city/city_house.h"
#include "game/city/city_manager.h"
#include "platform/core/game_object.h"
#include "platform/input/input_feed.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/houses/houses_world.h"

namespace {

using housestest::World;

void StoreStreet(World& w, int houses, int level, int totalSpots) {
    for (int i = 0; i < houses; ++i)
        w.store->SetString("SPOT_" + std::to_string(i) + "HOUSE",
                           std::to_string(i + 1) + ",House_" + std::to_string(i) + "_Low,0,-1");
    w.store->SetInt("CITY_OCCUPIED_SPOTS", houses);
    w.store->SetInt("CITY_TOTAL_SPOTS", totalSpots);
    w.store->SetInt("CURRENT_LEVEL", level);
    w.store->SetInt("TUTORIAL_SHOWN", 1);
}

CityManager* StartStreet(World& w) {
    if (!w.LoadMain()) return nullptr;
    w.Frames(2);
    CityManager* city = CityManager::Instance.get();
    if (!city) return nullptr;
    city->FinishRebuild();
    w.Press("CityButton");
    w.For(1.5);
    return city;
}

std::string Reads(const engine::GameObject* sign) {
    const auto* text = sign ? sign->GetComponentInChildren<engine::TextMesh>(true) : nullptr;
    if (!text) return "<no text>";
    std::string s = text->text;
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

// Lot `lot` in view: its sign reads the level and stands on the lot, on screen between the top
// bar's buttons and the street's lower band.
void ExpectSign(World& w, CityManager& city, int lot, int level, int screenWidth) {
    SCOPED_TRACE("lot " + std::to_string(lot));
    city.cityDragController->SelectHouse(lot);
    w.Frames(2);
    const engine::GameObject* sign = city.SiteSignOf(lot);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(Reads(sign), "Finish level " + std::to_string(level) + " to build here");
    CityHouse* spot = city.Spot(lot);
    ASSERT_NE(spot, nullptr);
    const engine::Vec3 at = sign->GetComponentInChildren<engine::TextMesh>(true)->transform().position();
    EXPECT_LT(std::fabs(at.x - spot->transform().position().x), 3.f) << "not on its lot";
    EXPECT_GT(at.y, spot->transform().position().y) << "under the ground";
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::Canvas::RefreshAll();
    const float top = std::min(w.Get<engine::RectTransform>("PaintButton")->GetWorldRect().y,
                               w.Get<engine::RectTransform>("MusicButton")->GetWorldRect().y);
    const engine::Rect band = w.Get<engine::RectTransform>("StreetBand")->GetWorldRect();
    const engine::Vec3 p = camera->WorldToScreenPoint(at);
    EXPECT_GT(p.z, 0.f);
    EXPECT_GT(p.x, 0.2f * screenWidth);
    EXPECT_LT(p.x, 0.8f * screenWidth);
    EXPECT_LT(p.y, top);
    EXPECT_GT(p.y, band.y + band.height);
}

}  // namespace

TEST(SiteSigns, AnEmptyLotInViewSaysWhichLevelBuildsOnIt) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2520}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        World w;
        engine::InputFeed::SetScreen(width, height);
        StoreStreet(w, 3, 4, 6);  // levels 1 to 3 done; level 4 builds on lot 3
        CityManager* city = StartStreet(w);
        ASSERT_NE(city, nullptr);
        for (int lot : {3, 4, 5}) ExpectSign(w, *city, lot, 4 + (lot - 3), width);
        // A built lot shows its house, not a sign.
        city->cityDragController->SelectHouse(1);
        w.Frames(2);
        EXPECT_EQ(city->SiteSignOf(1), nullptr);
        // Reset, the street is empty again: lot 0 waits for the level now being played.
        city->ResetGameCycle();
        w.Frame();
        ExpectSign(w, *city, 0, 4, width);
        ExpectSign(w, *city, 2, 6, width);
    }
    engine::InputFeed::SetScreen(1080, 1920);
}

TEST(SiteSigns, AStreetOfManyEmptyLotsKeepsAFewSigns) {
    World w;
    StoreStreet(w, 0, 300, 303);  // a reset street of 303 lots, level 300 in play
    CityManager* city = StartStreet(w);
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->SpotCount(), 303);
    int most = 0;
    for (int lot : {0, 1, 120, 121, 302, 7}) {
        ExpectSign(w, *city, lot, 300 + lot, 1080);
        most = std::max(most, city->SiteSignCount());
        // Far lots have none.
        EXPECT_EQ(city->SiteSignOf(lot > 100 ? lot - 40 : lot + 40), nullptr);
    }
    EXPECT_LE(most, 8) << "signs made for lots out of view";
}
