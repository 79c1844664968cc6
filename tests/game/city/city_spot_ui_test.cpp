// A long street whose spots carry no UI of their own: the city lends its few spot UIs to the
// spots the camera shows. Scrolled anywhere along the street, the spot in view shows its own
// numbers from the frame it comes into view, its buttons act on it alone, and the spots out of
// view hold no UI. The construction site is there only for an empty or rising spot.
#include "game/city/city_spot_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "city_world.h"
#include "game/camera/main_camera_controller.h"
#include "game/city/city_overview.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/input/input_feed.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

namespace citytest {
namespace {

constexpr int kSpots = 400;
constexpr int kHouses = 390;  // the last spots stay empty

// Spot i's stored vault and upgrade: every spot differs from its neighbours.
int StoredVault(int i) {
    return 3 + (i * 7) % 90;
}
int StoredUpgrade(int i) {
    return i % 3 - 1;  // -1, 0, 1: none, one, both of the house's two models
}

struct Street {
    World w;
    bool Start() {
        engine::InputFeed::SetScreen(1080, 1920);
        w.store->SetInt("CITY_TOTAL_SPOTS", kSpots);
        w.store->SetInt("CITY_OCCUPIED_SPOTS", kHouses);
        for (int i = 0; i < kHouses; ++i)
            w.StoreHouse(i, 1000 + i, "House_0_Low", std::to_string(StoredVault(i)), StoredUpgrade(i));
        w.StoreQuitTime(kNoon);  // no time away: the vaults are as stored until a tick
        if (!w.Start("Scenes/PooledCity")) return false;
        w.city()->FinishRebuild();
        // The lots get their UIs only while the city shows; this street stands in front of the
        // camera where it is, so the UIs are switched on without the camera's jump.
        w.city()->ShowSpotUIs(true);
        return true;
    }
    // Scrolls the street (as a drag does) so spot i stands in front of the camera, and runs the
    // frame that shows it.
    void Show(int i) {
        w.Find("CityHolder")->transform().localPosition.x =
            -CityManager::kSpotSpacing * static_cast<float>(i);
        w.Frame();
    }
    std::string ExpectedBar(int i) const {
        return engine::ToText(static_cast<int>(std::floor(w.city()->Vault(i)))) + "/" +
               engine::ToText(w.city()->HouseAt(i)->GetHouseValue());
    }
    int Lent() const {
        int n = 0;
        for (int i = 0; i < w.city()->SpotCount(); ++i) n += w.spot(i)->BoundUI() != nullptr;
        return n;
    }
};

TEST(CitySpotUI, TheSpotScrolledIntoViewShowsItsOwnNumbersAndButtons) {
    Street s;
    ASSERT_TRUE(s.Start());
    // Far jumps and single steps, both ways along the street; a vault tick between stops.
    const std::vector<int> stops = {0, 1, 250, 389, 388, 17, 2, 301};
    for (int i : stops) {
        SCOPED_TRACE("spot " + std::to_string(i));
        s.Show(i);
        CityHouse* spot = s.w.spot(i);
        CitySpotUI* ui = spot->BoundUI();
        ASSERT_NE(ui, nullptr) << "the spot in view holds a UI in the frame it shows";
        EXPECT_EQ(s.Lent(), 1) << "the neighbours are out of view";
        EXPECT_TRUE(ui->uiVisualsGO->activeSelf());
        EXPECT_EQ(ui->profitText->text, s.ExpectedBar(i));
        EXPECT_FLOAT_EQ(ui->fillerBar->value(),
                        std::floor(s.w.city()->Vault(i)) / s.w.city()->HouseAt(i)->GetHouseValue());
        const int u = s.w.city()->UpgradeIndexOf(i);
        EXPECT_EQ(ui->upgradeBTN->activeSelf(), u + 1 < 2) << "two models to buy";
        if (u + 1 < 2) {
            EXPECT_EQ(ui->upgradeCost->text, engine::ToText(CityManager::GetUpgradeCost(i, u + 1)));
        }
        EXPECT_EQ(spot->spotNumberTXT ? spot->spotNumberTXT->text : engine::ToText(i + 1),
                  engine::ToText(i + 1));
        s.w.Ticks(1);
        EXPECT_EQ(ui->profitText->text, s.ExpectedBar(i)) << "the tick redraws the spot in view";
    }
    EXPECT_LE(s.w.city()->SpotUICount(), CityManager::kSpotUIsAtStart) << "no UI made while scrolling";
}

TEST(CitySpotUI, TheLentButtonsCollectAndUpgradeTheSpotInViewOnly) {
    Street s;
    ASSERT_TRUE(s.Start());
    s.w.SetCoins(100000);
    for (int i : {6, 312, 7}) {  // 6 and 312 buy their first model, 7 its second
        SCOPED_TRACE("spot " + std::to_string(i));
        s.Show(i);
        CitySpotUI* ui = s.w.spot(i)->BoundUI();
        ASSERT_NE(ui, nullptr);
        const float vault = s.w.city()->Vault(i), neighbour = s.w.city()->Vault(i + 1);
        const float coins = s.w.Coins();
        ui->collectButton->Press();
        EXPECT_FLOAT_EQ(s.w.Coins(), coins + std::floor(vault));
        EXPECT_FLOAT_EQ(s.w.city()->Vault(i), vault - std::floor(vault));
        EXPECT_FLOAT_EQ(s.w.city()->Vault(i + 1), neighbour) << "the next spot keeps its vault";
        EXPECT_EQ(ui->profitText->text, "0/" + engine::ToText(s.w.city()->HouseAt(i)->GetHouseValue()));

        const int u = s.w.city()->UpgradeIndexOf(i), uNext = s.w.city()->UpgradeIndexOf(i + 1);
        const int cost = CityManager::GetUpgradeCost(i, u + 1);
        const float before = s.w.Coins();
        ui->upgradeButton->Press();
        EXPECT_EQ(s.w.city()->UpgradeIndexOf(i), u + 1);
        EXPECT_EQ(s.w.city()->UpgradeIndexOf(i + 1), uNext);
        EXPECT_FLOAT_EQ(s.w.Coins(), before - static_cast<float>(cost));
        EXPECT_EQ(ui->upgradeBTN->activeSelf(), u + 2 < 2);
    }
    // Back on spot 6: it shows what was bought there while its UI was lent to others.
    s.Show(6);
    ASSERT_NE(s.w.spot(6)->BoundUI(), nullptr);
    EXPECT_EQ(s.w.spot(6)->BoundUI()->upgradeCost->text,
              engine::ToText(CityManager::GetUpgradeCost(6, s.w.city()->UpgradeIndexOf(6) + 1)));
    EXPECT_EQ(s.w.spot(6)->BoundUI()->profitText->text, s.ExpectedBar(6));
}

TEST(CitySpotUI, AnEmptySpotInViewShowsNoBar) {
    Street s;
    ASSERT_TRUE(s.Start());
    s.Show(3);  // a house, its UI shown
    s.Show(395);
    ASSERT_NE(s.w.spot(395)->BoundUI(), nullptr);
    EXPECT_FALSE(s.w.spot(395)->BoundUI()->uiVisualsGO->activeSelf()) << "the UI of spot 3 does not follow";
}

TEST(CitySpotUI, TheOverviewHidesTheLentUIsAndNoneIsLentUntilItZoomsBackIn) {
    Street s;
    ASSERT_TRUE(s.Start());
    engine::GameObject* holder = s.w.e.scene().CreateObject("Overview");
    engine::GameObject* pose = s.w.e.scene().CreateObject("OverviewPose");
    auto* overview = holder->AddComponent<CityOverview>();
    overview->cityPose = &s.w.Find("CityPose")->transform();
    overview->overviewPose = &pose->transform();
    overview->street = &s.w.Find("CityHolder")->transform();
    s.Show(40);
    CitySpotUI* ui = s.w.spot(40)->BoundUI();
    ASSERT_NE(ui, nullptr);
    const int made = s.w.city()->SpotUICount();

    overview->SetZoom(1.f, /*instant=*/true);
    EXPECT_FALSE(ui->gameObject().activeSelf());
    // The free ones too, whose canvases are parked (switched off) rather than shown.
    for (CitySpotUI* any : s.w.e.scene().FindObjectsOfType<CitySpotUI>(/*includeInactive=*/true))
        EXPECT_FALSE(any->gameObject().activeSelf());
    s.Show(41);
    EXPECT_EQ(s.w.spot(41)->BoundUI(), nullptr) << "nothing is lent while the UIs are hidden";
    EXPECT_EQ(s.w.city()->SpotUICount(), made);

    overview->SetZoom(0.f, /*instant=*/true);
    s.w.Frame();
    ASSERT_NE(s.w.spot(41)->BoundUI(), nullptr);
    EXPECT_TRUE(s.w.spot(41)->BoundUI()->gameObject().activeSelf());
    EXPECT_EQ(s.w.spot(41)->BoundUI()->profitText->text, s.ExpectedBar(41));
    EXPECT_EQ(s.w.spot(40)->BoundUI(), nullptr);
}

TEST(CitySpotUI, ThePaintViewPlacesNoLotUIUntilTheCityShowsAgain) {
    Street s;
    ASSERT_TRUE(s.Start());
    s.Show(40);
    ASSERT_NE(s.w.spot(40)->BoundUI(), nullptr);
    MainCameraController::Instance->OnPaintViewShow.Invoke();
    EXPECT_EQ(s.Lent(), 0) << "taken back as the paint view shows";
    s.Show(41);
    EXPECT_EQ(s.Lent(), 0) << "a spot in front of the camera gets none in the paint view";
    s.w.city()->ShowSpotUIs(true);
    s.w.Frame();
    ASSERT_NE(s.w.spot(41)->BoundUI(), nullptr);
    EXPECT_EQ(s.w.spot(41)->BoundUI()->profitText->text, s.ExpectedBar(41));
}

TEST(CitySpotSite, TheSiteStandsOnlyOnEmptyAndRisingSpotsAndComesBackOnReset) {
    Street s;
    ASSERT_TRUE(s.Start());
    s.w.Frame();  // the rebuild's sites are gone at the end of a frame
    for (int i : {0, 200, kHouses - 1}) EXPECT_FALSE(s.w.spot(i)->HasConstructionSite()) << "occupied " << i;
    for (int i : {kHouses, kSpots - 1}) EXPECT_TRUE(s.w.spot(i)->HasConstructionSite()) << "empty " << i;

    // A completed house rises on the next spot: the site sinks and goes.
    House* level = s.w.LevelHouse(7);
    ASSERT_NE(level, nullptr);
    s.w.city()->SaveHouseToCity(level);
    s.w.city()->SpawnHouseInCity(level, /*instant=*/false);
    CityHouse* rising = s.w.spot(kHouses);
    s.w.For(1.0);
    ASSERT_TRUE(rising->HasConstructionSite()) << "while the ground rises";
    EXPECT_TRUE(rising->constructionGround->gameObject().activeSelf());
    s.w.For(CityHouse::kGroundRiseSeconds + CityHouse::kSiteSinkSeconds);
    EXPECT_FALSE(rising->HasConstructionSite());

    s.w.city()->ResetGameCycle();
    // The lot in view (the new house's) is empty again within the call, the rest a batch a frame.
    EXPECT_TRUE(s.w.spot(kHouses)->HasConstructionSite());
    EXPECT_EQ(s.w.city()->HouseAt(kHouses), nullptr);
    EXPECT_TRUE(s.w.city()->Resetting()) << kHouses << " lots are more than a frame's batch";
    s.w.Frames(kHouses / CityManager::kLotsResetPerFrame + 1);
    EXPECT_FALSE(s.w.city()->Resetting());
    for (int i : {0, 200, kHouses, kSpots - 1}) {
        SCOPED_TRACE("spot " + std::to_string(i));
        CityHouse* spot = s.w.spot(i);
        ASSERT_TRUE(spot->HasConstructionSite());
        EXPECT_TRUE(spot->constructionGround->gameObject().activeInHierarchy());
        EXPECT_EQ(spot->constructionGround->localPosition, CityHouse::kConstructionStartPos);
    }
    s.Show(200);
    ASSERT_NE(s.w.spot(200)->BoundUI(), nullptr);
    EXPECT_FALSE(s.w.spot(200)->BoundUI()->uiVisualsGO->activeSelf()) << "a reset spot shows no bar";
}

}  // namespace
}  // namespace citytest
