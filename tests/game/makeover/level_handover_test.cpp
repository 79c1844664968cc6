// The hand-over between the paint area and the street on the main-scene fixture: the city shown
// in the middle of a spawn or a turn, a finished house waiting for its hand-over, and a stored
// house that was complete before its level could advance.
#include <gtest/gtest.h>

#include "game/camera/main_camera_controller.h"
#include "game/city/city_manager.h"
#include "makeover_world.h"
#include "platform/core/log.h"

namespace makeovertest {
namespace {

MainCameraController* Camera(World& w) {
    return w.Get<MainCameraController>("MainCamera");
}
bool AtCity(World& w) {
    return w.Find("MainCamera")->transform().position() == w.Find("CityPose")->transform().position();
}
// Houses standing in the paint area (city copies stand on their spots).
int PaintAreaHouses(World& w) {
    int n = 0;
    for (House* h : w.e.scene().FindObjectsOfType<House>())
        if (h->transform().parent() == &w.Find("HouseHolder")->transform()) ++n;
    return n;
}
bool FramedAnObject(const World& w, size_t from) {
    for (size_t i = from; i < w.views.size(); ++i)
        if (w.views[i].view != "HouseView") return true;
    return false;
}

TEST(LevelHandover, TheCityShownDuringTheSpawnOffersNothingUntilTheWayBack) {
    World w;
    ASSERT_TRUE(w.LoadMain());
    ASSERT_TRUE(w.Until([&] { return w.house() != nullptr; }, 1));
    w.Press("CityButton");
    ASSERT_TRUE(w.Until([&] { return AtCity(w); }, 1));
    const size_t seen = w.views.size();
    w.For(3);  // the spawn ends in the city
    EXPECT_FALSE(w.Visible("Selection"));
    EXPECT_FALSE(w.Visible("Tutorial")) << "the paint hint stays in the paint view";
    EXPECT_EQ(w.selected(), nullptr) << "no object is selected while the street shows";
    EXPECT_FALSE(FramedAnObject(w, seen));
    EXPECT_TRUE(AtCity(w));

    Camera(w)->LoadPaintView();
    ASSERT_TRUE(w.Until([&] { return w.Painting(); }, 4));
    EXPECT_EQ(w.selected()->GetDisplayName(), "Door");
    EXPECT_TRUE(FramedAnObject(w, seen));
    EXPECT_TRUE(w.Visible("Tutorial")) << "the hint comes back until the first slot tap";
    w.TapSlot(0);
    EXPECT_FALSE(w.Visible("Tutorial"));
}

TEST(LevelHandover, TheCityShownDuringATurnActivatesTheFacadeOnTheWayBack) {
    World w;
    for (const char* key : {"1_0_0", "1_0_1"}) w.store->SetInt(key, 0);
    ASSERT_TRUE(w.StartPainting());
    w.SetCoins(1000);
    w.Choose(0);  // the window, the last object of the front: the house turns
    w.Press("CityButton");
    ASSERT_TRUE(w.Until([&] { return AtCity(w); }, 1));
    const size_t seen = w.views.size();
    w.For(4);  // the turn ends in the city
    EXPECT_FALSE(w.Visible("Selection"));
    EXPECT_FALSE(FramedAnObject(w, seen));

    Camera(w)->LoadPaintView();
    ASSERT_TRUE(w.Until([&] { return w.Painting(); }, 4));
    EXPECT_EQ(w.selected()->GetDisplayName(), "Roof");
}

TEST(LevelHandover, ReturningWhileAFinishedHouseWaitsLoadsNoSecondHouse) {
    World w;
    for (const char* key : {"1_0_0", "1_0_1", "1_0_2", "1_1_0"}) w.store->SetInt(key, 0);
    ASSERT_TRUE(w.StartPainting());
    w.SetCoins(1000);
    House* finished = w.house();
    w.TapSlot(2);
    w.Press("CityButton");
    // Space still buys while the loading panel fades in.
    w.InFrame([&] { w.level()->PurchaseCustomization(); });
    ASSERT_TRUE(finished->IsCustomized());
    ASSERT_TRUE(w.Until([&] { return AtCity(w); }, 1));
    Camera(w)->LoadPaintView();
    w.For(3);
    EXPECT_EQ(PaintAreaHouses(w), 1);
    EXPECT_EQ(w.house(), finished);

    ASSERT_TRUE(w.Until([&] { return w.Visible("LevelComplete"); }, 4));
    engine::Ref<House> old(finished);
    w.Press("Continue");
    ASSERT_TRUE(w.Until([&] { return !old; }, 2)) << "the finished house is the one handed over";
    Camera(w)->LoadPaintView();
    ASSERT_TRUE(w.Until([&] { return w.Painting(); }, 6));
    EXPECT_EQ(w.house()->GetID(), 2);
    EXPECT_EQ(PaintAreaHouses(w), 1);
}

TEST(LevelHandover, AStoredHouseCompleteBeforeItsLevelAdvancedCompletesTheLevel) {
    for (bool alreadyInCity : {false, true}) {
        World w;
        for (const char* key : {"1_0_0", "1_0_1", "1_0_2", "1_1_0", "1_1_1"}) w.store->SetInt(key, 2);
        w.store->SetInt("CURRENT_LEVEL", 1);  // it never advanced
        if (alreadyInCity) {
            w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
            w.store->SetString("SPOT_0HOUSE", "1,House_0_Low,3,-1");
        }
        w.store->SetFloat("CONSUMABLE_coins_UNITS", 100);
        ASSERT_TRUE(w.LoadMain());
        if (alreadyInCity) {
            // The record and the level are saved in one frame: a house in the city was completed
            // and paid for already. The level is raised past it; its reward is not paid again.
            ASSERT_TRUE(w.Until([&] { return w.Painting(); }, 8));
            EXPECT_FALSE(w.Visible("LevelComplete"));
            EXPECT_EQ(w.StoredInt("CURRENT_LEVEL"), 2);
            EXPECT_EQ(w.house()->GetID(), 2);
            EXPECT_FLOAT_EQ(w.Coins(), 100);
            EXPECT_FALSE(w.store->HasKey("SPOT_1HOUSE"));
            continue;
        }
        ASSERT_TRUE(w.Until([&] { return w.Visible("LevelComplete"); }, 8)) << alreadyInCity;
        EXPECT_EQ(w.StoredInt("CURRENT_LEVEL"), 2);
        EXPECT_FLOAT_EQ(w.Coins(), 100 + 5 * 10) << "the reward of five Green choices";
        EXPECT_EQ(w.StoredInt("CITY_OCCUPIED_SPOTS"), 1);
        EXPECT_EQ(w.store->GetString("SPOT_0HOUSE").substr(0, 2), "1,");
        EXPECT_FALSE(w.store->HasKey("SPOT_1HOUSE"));
        w.Press("Continue");
        Camera(w)->LoadPaintView();
        ASSERT_TRUE(w.Until([&] { return w.Painting(); }, 8));
        EXPECT_EQ(w.house()->GetID(), 2);
    }
}

}  // namespace
}  // namespace makeovertest
