// The city manager against its timelines: start-up from the store, placing completed houses,
// the vault tick with offline time, collecting, upgrading and the reset, plus the handling of
// damaged saved records.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "city_world.h"
#include "game/camera/main_camera_controller.h"
#include "game/city/city_drag_controller.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

namespace citytest {
namespace {

// The tests write into a World's store the keys an earlier run would have left, start the world,
// and then check both the live city and the records it writes back. The keys have to be set before
// Start, where the manager reads them. A house record is the text "id,template,vault,upgrade
// index", with -1 for no upgrade bought. The sums rest on a few rules: a vault gains 1/300 of the
// house's value each second, an upgrade adds 50 to the value, and a vault never leaves the range
// from 0 to that value. Game time moves by frames and ticks, while the wall clock used for time
// away is set by hand.
TEST(CityStart, FirstStartHasTheSceneSpotsNoHousesAndNoTimeAway) {
    World w;
    engine::LogCapture cap;
    ASSERT_TRUE(w.Start());
    EXPECT_TRUE(cap.Contains("TotalSeconds: 0"));
    EXPECT_EQ(cap.ErrorCount(), 0);
    EXPECT_EQ(w.city()->SpotCount(), 1);
    EXPECT_EQ(w.city()->OccupiedSpots(), 0);
    EXPECT_EQ(w.city()->SecondsSinceLastQuit(), 0);
    EXPECT_FALSE(w.store->HasKey("CITY_TOTAL_SPOTS")) << "nothing is written until a house comes";
    EXPECT_FALSE(w.store->HasKey("CITY_OCCUPIED_SPOTS"));
}

TEST(CityStart, StoredSpotsBeyondTheSceneAreCreatedAlongTheStreet) {
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", 4);  // one spot in the scene
    ASSERT_TRUE(w.Start());
    ASSERT_EQ(w.city()->SpotCount(), 4);
    const engine::Vec3 first = w.spot(0)->transform().localPosition;
    for (int i = 1; i < 4; ++i) {
        engine::Vec3 p = w.spot(i)->transform().localPosition;
        // Spots stand 18.36 apart along x, so the fourth is 55.08 from the first.
        EXPECT_NEAR(p.x - first.x, 18.36f * i, 1e-4f) << "spot " << i;
        EXPECT_EQ(p.y, first.y);
        EXPECT_EQ(p.z, first.z);
        // Spots made at start hang under the same holder as the street, so they move with it.
        EXPECT_EQ(w.spot(i)->transform().parent(), &w.Find("CityHolder")->transform());
        EXPECT_FALSE(w.spot(i)->uiVisualsGO->activeSelf()) << "an empty spot hides its UI";
    }
}

TEST(CityStart, TimeAwayComesFromTheStoredQuitTime) {
    // The error flag says whether the stored text is refused, which has to give exactly one log
    // error and no time away.
    struct Case {
        std::string stored;
        int seconds;
        bool error;
    };
    // The second entry is two days and five seconds, 172805 s. A clock set back gives a negative
    // time, which is kept and not treated as damage. The last entry has the right pattern but
    // names a day that does not exist.
    const Case cases[] = {
        {engine::LocalClock::Format(kNoon - 600), 600, false},
        {engine::LocalClock::Format(kNoon - 86400 * 2 - 5), 86400 * 2 + 5, false},
        {engine::LocalClock::Format(kNoon + 100), -100, false},  // the clock was set back
        {"24.12.2026 11:50:00", 0, true},
        {"", 0, true},
        {"02/30/2026 11:50:00", 0, true},
    };
    for (const Case& c : cases) {
        World w;
        w.store->SetString("APPLICATION_QUIT_PAUSE_TIME", c.stored);
        engine::LogCapture cap;
        ASSERT_TRUE(w.Start());
        EXPECT_EQ(w.city()->SecondsSinceLastQuit(), c.seconds) << c.stored;
        EXPECT_TRUE(cap.Contains("TotalSeconds: " + std::to_string(c.seconds))) << c.stored;
        EXPECT_EQ(cap.ErrorCount(), c.error ? 1 : 0) << c.stored;
    }
}

TEST(CityStart, StoredHousesStandOnTheirSpotsWithTheirUpgradesAndVaults) {
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", 4);
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 2);
    // Upgrade indexes start at 0, so index 1 means both upgrades are bought: 100 + 2 * 50 = 200.
    w.StoreHouse(0, 1, "House_0_Low", "12.5", 1);  // 100 + 2 upgrades
    w.StoreHouse(1, 2, "House_0", "0", -1, 1, 1);  // 120
    ASSERT_TRUE(w.Start());
    ASSERT_EQ(w.city()->OccupiedSpots(), 2);
    House* a = w.city()->HouseAt(0);
    House* b = w.city()->HouseAt(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetName(), "House_0_Low");
    EXPECT_EQ(a->transform().parent(), &w.spot(0)->transform());
    EXPECT_EQ(a->GetID(), 1);
    EXPECT_TRUE(a->IsCustomized());
    EXPECT_FLOAT_EQ(a->GetHouseValue(), 200);
    EXPECT_FLOAT_EQ(b->GetHouseValue(), 120);
    EXPECT_FLOAT_EQ(w.city()->Vault(0), 12.5f);
    EXPECT_EQ(w.city()->UpgradeIndexOf(0), 1);
    // The label drops the fraction: 12.5 in the vault is shown as 12.
    EXPECT_EQ(w.spot(0)->profitText->text, "12/200");
    EXPECT_FALSE(w.spot(0)->upgradeBTN->activeSelf()) << "both upgrade models are bought";
    EXPECT_EQ(w.spot(1)->upgradeCost->text, "110") << "spot 1's first upgrade";
    EXPECT_EQ(w.spot(1)->profitText->text, "0/120");
}

TEST(CitySave, ACompletedHouseTakesTheNextSpotAndAddsSpotsWhenFewAreFree) {
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", 5);
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 3);
    for (int i = 0; i < 3; ++i) w.StoreHouse(i, i + 1, "House_0_Low", "0", -1);
    ASSERT_TRUE(w.Start());
    ASSERT_EQ(w.city()->SpotCount(), 5);
    House* level = w.LevelHouse(4, 1, 1);  // 120
    ASSERT_TRUE(level && level->IsCustomized());

    w.city()->SaveHouseToCity(level);
    // With 5 spots and 4 of them now taken only one is free, so three more are added: 5 + 3 = 8.
    EXPECT_EQ(w.city()->SpotCount(), 8);
    EXPECT_EQ(w.store->GetInt("CITY_TOTAL_SPOTS", 0), 8);
    EXPECT_EQ(w.store->GetInt("CITY_OCCUPIED_SPOTS", 0), 4);
    // The record is written with the level's template name, although the copy standing in the city
    // is already the low-detail one.
    EXPECT_EQ(w.Record(3), "4,House_0,0,-1");
    House* copy = w.city()->CurrentCityHouse();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "House_0_Low");
    EXPECT_EQ(copy->transform().parent(), &w.spot(0)->transform()) << "spot 0 holds it until it is placed";
    EXPECT_FLOAT_EQ(copy->GetHouseValue(), 120);
    // The bar and prices of spot 3 are set up while the house itself still waits on spot 0.
    EXPECT_TRUE(w.spot(3)->uiVisualsGO->activeSelf());
    EXPECT_EQ(w.spot(3)->upgradeCost->text, "310");
    EXPECT_EQ(w.spot(3)->profitText->text, "0/120");
    EXPECT_TRUE(w.city()->AwaitingPlacement());

    // The reference empties itself when its object is destroyed, so it can be tested afterwards
    // where a plain pointer could not.
    engine::Ref<House> levelRef(level);
    w.city()->SpawnHouseInCity(level, false);
    EXPECT_FALSE(w.city()->AwaitingPlacement());
    EXPECT_EQ(copy->transform().parent(), &w.spot(3)->transform());
    EXPECT_NEAR(w.Find("CityHolder")->transform().localPosition.x, 3 * 18.36f, 1e-4f)
        << "the street jumps to it";
    w.Frame();
    EXPECT_FALSE(levelRef) << "the level's house is gone";
    EXPECT_LT(copy->transform().localPosition.y, -6.f) << "it rises from below";
    // After one second the house is about half way up, near -3.25.
    w.For(1.0);
    EXPECT_NEAR(copy->transform().localPosition.y, -3.25f, 0.1f);
    // This passes the two-second mark, where the house has to stand at exactly zero and not merely
    // close to it.
    w.For(1.05);
    EXPECT_EQ(copy->transform().localPosition, engine::Vec3(0, 0, 0));
}

TEST(CitySave, TheFirstTickRewritesANewRecordWithTheLowDetailName) {
    World w;
    ASSERT_TRUE(w.Start());
    w.city()->SaveHouseToCity(w.LevelHouse(1, 0, 1));  // 100
    EXPECT_EQ(w.Record(0), "1,House_0,0,-1");
    EXPECT_EQ(w.store->GetInt("CITY_OCCUPIED_SPOTS", 0), 1);
    // The only spot is taken and none is left free, so 1 + 3 = 4.
    EXPECT_EQ(w.city()->SpotCount(), 4) << "one spot, none free after this one: three more";
    w.Ticks(1);
    // One tick of a house worth 100 is 100 / 300, stored as 0.3333333. The same rewrite turns
    // House_0 into House_0_Low.
    EXPECT_EQ(w.Record(0), "1,House_0_Low,0.3333333,-1");
}

TEST(CitySave, AHouseTheCityAlreadyHoldsIsNotRecordedTwice) {
    World w;
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
    w.StoreHouse(0, 1, "House_0_Low", "7", -1);
    ASSERT_TRUE(w.Start());
    House* again = w.LevelHouse(1);
    engine::Ref<House> ref(again);
    w.city()->SaveHouseToCity(again);
    EXPECT_EQ(w.store->GetInt("CITY_OCCUPIED_SPOTS", 0), 1);
    // The vault of 7 and the record stay as they were: the id, 1, is what marks the house as
    // already there.
    EXPECT_EQ(w.Record(0), "1,House_0_Low,7,-1");
    EXPECT_FALSE(w.store->HasKey("SPOT_1HOUSE"));
    // Placing still has to be called, because it is this step that removes the level's house.
    w.city()->SpawnHouseInCity(again, false);
    w.Frame();
    EXPECT_FALSE(ref) << "the level's house still leaves the paint area";
    EXPECT_EQ(w.city()->HouseAt(0)->transform().parent(), &w.spot(0)->transform());
}

// Vault tick: V / T per second plus the offline seconds, clamped to 0..V (V the whole value).
TEST(CityVault, TicksFillTheVaultUpToTheWholeValueAndStopRewritingWhenFull) {
    World w;
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
    w.StoreHouse(0, 1, "House_0_Low", "0", 0);  // 100 + 50
    ASSERT_TRUE(w.Start());
    // 58 frames stop just short of the 60 that make a second, so no tick has happened yet.
    w.Frames(58);
    EXPECT_EQ(w.Record(0), "1,House_0_Low,0,0") << "the first tick comes after a second";
    // A house worth 150 gains 150 / 300 = 0.5 at each tick.
    w.Ticks(1);
    EXPECT_FLOAT_EQ(w.city()->Vault(0), 0.5f);
    EXPECT_EQ(w.Record(0), "1,House_0_Low,0.5,0");
    // Ticks so far: 299, and 299 * 0.5 = 149.5, which the label cuts to 149.
    w.Ticks(298);
    EXPECT_FLOAT_EQ(w.city()->Vault(0), 149.5f);
    EXPECT_EQ(w.spot(0)->profitText->text, "149/150");
    w.Ticks(1);
    EXPECT_FLOAT_EQ(w.city()->Vault(0), 150.f);
    EXPECT_EQ(w.Record(0), "1,House_0_Low,150,0");
    EXPECT_FLOAT_EQ(w.spot(0)->fillerBar->value(), 1.f);
    // The record is replaced behind the manager's back: any later write would wipe out this word.
    w.store->SetString("SPOT_0HOUSE", "sentinel");
    w.Ticks(3);
    EXPECT_EQ(w.Record(0), "sentinel") << "a full vault's record is not rewritten";
}

TEST(CityVault, AFractionalValueFillsToItsWholePart) {
    World w;
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
    w.StoreHouse(0, 1, "House_0_Low", "98.9", -1);
    ASSERT_TRUE(w.Start());
    // The value is set directly to one with a fraction. From 98.9 the first tick would give
    // 99.233, and the limit is the whole part of 99.9, so the vault stops at 99.
    w.city()->HouseAt(0)->SetHouseValue(99.9f);
    w.Ticks(5);
    EXPECT_FLOAT_EQ(w.city()->Vault(0), 99.f);
}

TEST(CityVault, OfflineSecondsAreCreditedOnceAtTheFirstTick) {
    struct Case {
        int64_t away;
        std::string vault;
        float after;
    };
    const Case cases[] = {
        {600, "0", 150.f},     // 600 s fill 300 s worth twice over: clamped
        {100, "10", 60.5f},    // 50 for the time away, 0.5 for the tick
        {-100, "100", 50.5f},  // clock set back: lowered by 49.5
        {-100, "20", 0.f},     // never below 0
    };
    for (const Case& c : cases) {
        World w;
        w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
        w.StoreHouse(0, 1, "House_0_Low", c.vault, 0);  // 150
        // A negative time away puts the stored quit time after noon, as when the clock was set
        // back.
        w.StoreQuitTime(kNoon - c.away);
        ASSERT_TRUE(w.Start());
        // The first tick pays the seconds away and its own second together: 10 + (100 + 1) * 0.5 =
        // 60.5. For -100 s and 100 coins it is 100 - 99 * 0.5 = 50.5.
        w.Ticks(1);
        EXPECT_FLOAT_EQ(w.city()->Vault(0), c.after) << c.away << " s away from " << c.vault;
        // Dropping the seconds back to 0 is what keeps the next tick from paying them again.
        EXPECT_EQ(w.city()->SecondsSinceLastQuit(), 0);
        const float before = w.city()->Vault(0);
        w.Ticks(1);
        // A vault already at 150 cannot grow, so only the others can show a plain second tick.
        if (before < 150.f) {
            EXPECT_FLOAT_EQ(w.city()->Vault(0), before + 0.5f) << "credited once";
        }
    }
}

TEST(CityVault, PauseStoresTheTimeAndResumeCreditsTheTimeAway) {
    World w;
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
    w.StoreHouse(0, 1, "House_0_Low", "0", 0);
    ASSERT_TRUE(w.Start());
    w.e.Pause(true);
    EXPECT_EQ(w.store->GetString("APPLICATION_QUIT_PAUSE_TIME"), "12/24/2026 12:00:00");
    // The wall clock moves only by hand; the tick below does not change it, so the quit time ends
    // at exactly 120 + 5 seconds past noon.
    w.now += 120;
    w.e.Pause(false);
    EXPECT_EQ(w.city()->SecondsSinceLastQuit(), 120);
    w.Ticks(1);
    // (120 + 1) * 0.5 = 60.5.
    EXPECT_FLOAT_EQ(w.city()->Vault(0), 60.5f);
    w.now += 5;
    w.e.Quit();
    EXPECT_EQ(w.store->GetString("APPLICATION_QUIT_PAUSE_TIME"), "12/24/2026 12:02:05");
}

// A long street comes back a batch of houses a frame, the first batch within the start.
TEST(CityStart, ALongStreetIsRebuiltABatchOfHousesAFrame) {
    // Two full batches and three more houses: the first comes within Start, the second with one
    // frame, and the last three with the next.
    const int batch = CityManager::kHousesRebuiltPerFrame, n = 2 * batch + 3;
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", n);
    w.store->SetInt("CITY_OCCUPIED_SPOTS", n);
    for (int i = 0; i < n; ++i) w.StoreHouse(i, i + 1, "House_0_Low", "12", 0);
    ASSERT_TRUE(w.Start());
    // HouseAt gives null for a lot whose house has not been built yet, so this counts the built
    // ones.
    auto placed = [&] {
        int count = 0;
        for (int i = 0; i < n; ++i) count += w.city()->HouseAt(i) != nullptr;
        return count;
    };
    EXPECT_EQ(w.city()->OccupiedSpots(), n) << "every stored spot counts from the start";
    EXPECT_EQ(placed(), batch);
    EXPECT_TRUE(w.city()->Rebuilding());
    w.Frame();
    EXPECT_EQ(placed(), 2 * batch);
    w.Frame();
    EXPECT_EQ(placed(), n);
    EXPECT_FALSE(w.city()->Rebuilding());
    EXPECT_FLOAT_EQ(w.city()->Vault(n - 1), 12.f);
    EXPECT_EQ(w.city()->UpgradeIndexOf(n - 1), 0);
    EXPECT_EQ(w.spot(n - 1)->profitText->text, "12/150");
}

// Whatever reads or changes the houses first places every one still waiting.
// While the street is still being built, over frames, every lot's numbers are there: the first
// tick credits the time away to every vault, a collect pays out a lot not built yet, a reset
// deletes every key within its call, and only an upgrade, which shows a model, builds its lot.
TEST(CityStart, TheLotsStillToBeBuiltAreCountedCollectedUpgradedAndResetAtOnce) {
    // Long enough that the rebuild has not reached the last lot by the first tick (a second in).
    constexpr int n = CityManager::kHousesRebuiltPerFrame * 70;
    // All houses start alike, with 10 in the vault, no upgrade and 30 s away, so the last lot can
    // be compared with the first.
    auto start = [](World& w) {
        w.store->SetInt("CITY_TOTAL_SPOTS", n);
        w.store->SetInt("CITY_OCCUPIED_SPOTS", n);
        w.StoreQuitTime(kNoon - 30);
        for (int i = 0; i < n; ++i) w.StoreHouse(i, i + 1, "House_0_Low", "10", -1);
        return w.Start();
    };
    {
        World w;  // the time away reaches the last house at the first tick, unbuilt
        ASSERT_TRUE(start(w));
        w.Ticks(1);
        EXPECT_EQ(w.city()->HouseAt(n - 1), nullptr) << "the tick built nothing";
        EXPECT_FLOAT_EQ(w.city()->Vault(n - 1), w.city()->Vault(0));
        // 30 s away and the tick's own second make 31 s at a third of a coin each: 10 + 10.33 =
        // 20.33.
        EXPECT_FLOAT_EQ(w.city()->Vault(0), 10.f + 100.f / 300.f * 31.f);
        EXPECT_TRUE(w.store->GetString("SPOT_" + std::to_string(n - 1) + "HOUSE")
                        .starts_with(std::to_string(n) + ",House_0_Low,"))
            << "its record is written as for a built one";
    }
    {
        World w;  // a collect of the last lot
        ASSERT_TRUE(start(w));
        // Starting from no coins, the balance afterwards is just what the last vault paid.
        w.SetCoins(0);
        w.city()->ClaimHouseVault(n - 1);
        EXPECT_FLOAT_EQ(w.Coins(), 10.f);
        EXPECT_EQ(w.store->GetString("SPOT_" + std::to_string(n - 1) + "HOUSE"),
                  std::to_string(n) + ",House_0_Low,0,-1");
        // Paying out needs only the lot's numbers, so the collect builds no house.
        EXPECT_EQ(w.city()->HouseAt(n - 1), nullptr);
    }
    {
        World w;  // an upgrade builds its own lot
        ASSERT_TRUE(start(w));
        // The price rises by 100 with each spot, so the last lot of a long street is dear.
        w.SetCoins(1e7f);
        w.city()->UpgradeHouse(n - 1);
        ASSERT_NE(w.city()->HouseAt(n - 1), nullptr);
        EXPECT_EQ(w.city()->UpgradeIndexOf(n - 1), 0);
        EXPECT_FLOAT_EQ(w.city()->HouseAt(n - 1)->GetHouseValue(), 150.f);
        EXPECT_EQ(w.city()->HouseAt(n - 2), nullptr) << "its neighbours wait for the rebuild";
    }
    {
        World w;  // a reset
        ASSERT_TRUE(start(w));
        w.city()->ResetGameCycle();
        EXPECT_EQ(w.city()->OccupiedSpots(), 0);
        EXPECT_FALSE(w.store->HasKey(std::to_string(n) + "_0_0")) << "the last house's choices go too";
        EXPECT_FALSE(w.store->HasKey("SPOT_" + std::to_string(n - 1) + "HOUSE"));
        // A second of frames, in which a rebuild still under way would have placed more batches.
        w.For(1.0);
        EXPECT_EQ(w.city()->HouseAt(0), nullptr) << "nothing is built after the reset";
    }
}

// A long street's tick rewrites a bounded batch of records in turn; pause and quit write the rest.
TEST(CityVault, ALongStreetRewritesItsRecordsInTurnAndAllOfThemOnPauseAndQuit) {
    // Six more records than one tick writes, so the first tick has to leave some for the second.
    const int n = CityManager::kRecordsPerTick + 6;
    for (bool quit : {false, true}) {
        World w;
        w.store->SetInt("CITY_TOTAL_SPOTS", n);
        w.store->SetInt("CITY_OCCUPIED_SPOTS", n);
        for (int i = 0; i < n; ++i) w.StoreHouse(i, i + 1, "House_0_Low", "0", -1);
        ASSERT_TRUE(w.Start());
        // Counts the records whose whole text matches, so it tells which value each record was
        // last written with.
        auto written = [&](const std::string& vault) {
            int count = 0;
            for (int i = 0; i < n; ++i)
                count += w.Record(i) == std::to_string(i + 1) + ",House_0_Low," + vault + ",-1";
            return count;
        };
        w.Ticks(1);
        // Only the writing is spread over ticks; the vault in memory is up to date for each house.
        EXPECT_FLOAT_EQ(w.city()->Vault(n - 1), 1.f / 3.f) << "every vault fills at every tick";
        EXPECT_EQ(written("0.3333333"), CityManager::kRecordsPerTick);
        EXPECT_EQ(written("0"), n - CityManager::kRecordsPerTick);
        w.Ticks(1);
        // The second tick writes the six left over and goes round to the start again, so records
        // now hold either one or two ticks' worth.
        EXPECT_EQ(written("0"), 0) << "the second tick goes on where the first stopped";
        if (quit)
            w.e.Quit();
        else
            w.e.Pause(true);
        // Every record has to show the value in memory, 2 / 3, also those last written after the
        // first tick.
        EXPECT_EQ(written("0.6666667"), n) << (quit ? "quit" : "pause");
    }
}

TEST(CityCollect, CollectingPaysTheWholeCoinsKeepsTheFractionAndStoresZero) {
    World w;
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
    w.StoreHouse(0, 1, "House_0_Low", "12.7", -1);
    ASSERT_TRUE(w.Start());
    w.SetCoins(100);
    w.spot(0)->CollectHouseVault();
    EXPECT_FLOAT_EQ(w.Coins(), 112);
    // The vault pays 12 whole coins and keeps 0.7. The tolerance is there because 12.7 - 12 is not
    // exact in a float.
    EXPECT_NEAR(w.city()->Vault(0), 0.7f, 1e-5f);
    // The record is written with 0 although 0.7 stays in memory.
    EXPECT_EQ(w.Record(0), "1,House_0_Low,0,-1");
    EXPECT_EQ(w.spot(0)->profitText->text, "0/100");
    EXPECT_EQ(engine::UiSoundPlayer::Instance()->lastClip()->name, "Collect");
    EXPECT_FLOAT_EQ(engine::UiSoundPlayer::Instance()->lastVolume(), 0.8f);
}

TEST(CityCollect, AnEmptyVaultOrAnUnknownSpotDoesNothing) {
    World w;
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
    w.StoreHouse(0, 1, "House_0_Low", "0", -1);
    ASSERT_TRUE(w.Start());
    w.SetCoins(100);
    // Spot 0 has an empty vault; 1, -1 and 7 hold no house, and an index out of range has to be
    // ignored as well.
    for (int spot : {0, 1, -1, 7}) w.city()->ClaimHouseVault(spot);
    EXPECT_FLOAT_EQ(w.Coins(), 100);
    EXPECT_EQ(engine::UiSoundPlayer::Instance()->playCount(), 0);
    EXPECT_EQ(w.Record(0), "1,House_0_Low,0,-1");
}

TEST(CityUpgrade, UpgradesCostByTheirSpotAndIndexAndRaiseTheValue) {
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", 4);
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 3);
    for (int i = 0; i < 3; ++i) w.StoreHouse(i, i + 1, "House_0_Low", "5", -1);
    ASSERT_TRUE(w.Start());
    // The price is 100 * spot + 10 * (index + 1): 10 for the first upgrade on spot 0, 30 for its
    // third, 210 for the first on spot 2.
    EXPECT_EQ(CityManager::GetUpgradeCost(0, 0), 10);
    EXPECT_EQ(CityManager::GetUpgradeCost(0, 2), 30);
    EXPECT_EQ(CityManager::GetUpgradeCost(2, 0), 210);
    w.SetCoins(1000);
    engine::LogCapture cap;

    w.spot(0)->RequestToUpgradeHouse();
    EXPECT_FLOAT_EQ(w.Coins(), 990);
    EXPECT_EQ(w.spot(0)->upgradeCost->text, "20");
    EXPECT_FLOAT_EQ(w.city()->HouseAt(0)->GetHouseValue(), 150);
    // The upgrade raises the limit and leaves what is in the vault alone.
    EXPECT_EQ(w.spot(0)->profitText->text, "5/150");
    EXPECT_EQ(w.Record(0), "1,House_0_Low,5,0");
    EXPECT_TRUE(cap.Contains("<color=yellow> LogEvent house_upgraded: 1</color>"));
    const auto& event = w.analytics->Events().back();
    EXPECT_EQ(event.name, "house_upgraded");
    ASSERT_EQ(event.params.size(), 1u);
    // The parameter is called houseName but carries the house's id as text.
    EXPECT_EQ(event.params[0], (std::pair<std::string, std::string>{"houseName", "1"}));
    EXPECT_FLOAT_EQ(engine::UiSoundPlayer::Instance()->lastVolume(), 0.2f);

    w.spot(0)->RequestToUpgradeHouse();
    // 990 - 20 = 970. With index 1 reached no model is left to buy, so the button goes.
    EXPECT_FLOAT_EQ(w.Coins(), 970);
    EXPECT_FALSE(w.spot(0)->upgradeBTN->activeSelf()) << "the last of two models";

    w.spot(2)->RequestToUpgradeHouse();
    // 970 - 210 = 760, and the next upgrade on this spot costs 100 * 2 + 10 * 2 = 220.
    EXPECT_FLOAT_EQ(w.Coins(), 760);
    EXPECT_EQ(w.spot(2)->upgradeCost->text, "220");
    EXPECT_EQ(w.Record(2), "3,House_0_Low,5,0");
}

TEST(CityUpgrade, WithoutTheCoinsNothingChanges) {
    World w;
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
    w.StoreHouse(0, 1, "House_0_Low", "5", -1);
    ASSERT_TRUE(w.Start());
    // One coin short of the price of 10, the closest balance that has to be refused.
    w.SetCoins(9);
    w.spot(0)->RequestToUpgradeHouse();
    EXPECT_FLOAT_EQ(w.Coins(), 9);
    EXPECT_EQ(w.city()->UpgradeIndexOf(0), -1);
    EXPECT_FLOAT_EQ(w.city()->HouseAt(0)->GetHouseValue(), 100);
    EXPECT_EQ(w.Record(0), "1,House_0_Low,5,-1");
    EXPECT_TRUE(w.analytics->Events().empty());
}

TEST(CityReset, TheResetEmptiesTheSpotsAndKeepsEverythingElse) {
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", 4);
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 2);
    w.StoreHouse(0, 1, "House_0_Low", "5", 0);
    w.StoreHouse(1, 2, "House_0_Low", "5", -1);
    // This key has the same form as the choices of the city's houses, so the reset has to go by
    // the ids it holds, 1 and 2, and not by the form of the key.
    w.store->SetInt("3_0_0", 1);  // the level in progress
    w.store->SetInt("CURRENT_LEVEL", 3);
    ASSERT_TRUE(w.Start());
    engine::Ref<House> first(w.city()->HouseAt(0));
    w.city()->ResetGameCycle();
    // The destroyed houses are gone only at the end of a frame, so the reference is checked after
    // it.
    w.Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(w.city()->OccupiedSpots(), 0);
    for (const char* gone :
         {"SPOT_0HOUSE", "SPOT_1HOUSE", "1_0_0", "1_0_1", "2_0_0", "2_0_1", "CITY_OCCUPIED_SPOTS"})
        EXPECT_FALSE(w.store->HasKey(gone)) << gone;
    for (const char* kept : {"3_0_0", "CURRENT_LEVEL", "CITY_TOTAL_SPOTS"})
        EXPECT_TRUE(w.store->HasKey(kept)) << kept;
    EXPECT_FALSE(w.spot(0)->uiVisualsGO->activeSelf());
    EXPECT_EQ(w.spot(0)->constructionGround->localPosition, CityHouse::kConstructionStartPos);

    // The next start has every spot and no house.
    auto saved = w.store->List();
    // A second World given the saved entries takes the place of a restart, so it shows what the
    // store alone brings back.
    World next;
    for (const auto& e : saved) {
        if (e.kind == engine::PrefStore::Kind::Int) next.store->SetInt(e.key, *engine::ParseInt(e.value));
        if (e.kind == engine::PrefStore::Kind::Text) next.store->SetString(e.key, e.value);
    }
    ASSERT_TRUE(next.Start());
    EXPECT_EQ(next.city()->SpotCount(), 4);
    EXPECT_EQ(next.city()->OccupiedSpots(), 0);
}

// A reset of a long street once emptied every lot in one frame (a thousand sites made, a thousand
// houses destroyed): its keys still go within the call, its objects a batch a frame from the lot in
// view, and a house completed meanwhile takes the first spot cleanly.
TEST(CityReset, ALongStreetIsEmptiedABatchOfLotsAFrameFromTheOneInView) {
    // After the batch of the call and the batch of one frame, five lots are still waiting.
    const int batch = CityManager::kLotsResetPerFrame, n = 2 * batch + 5;
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", n + 3);
    w.store->SetInt("CITY_OCCUPIED_SPOTS", n);
    for (int i = 0; i < n; ++i) w.StoreHouse(i, i + 1, "House_0_Low", "5", -1);
    ASSERT_TRUE(w.Start());
    // The rebuild is finished first so that every lot has a real house to take a reference to.
    w.city()->FinishRebuild();
    const int view = n - 1;
    ASSERT_NE(w.city()->cityDragController.get(), nullptr);
    // Looking at the last lot makes the order visible: a reset going by index would start at the
    // other end.
    w.city()->cityDragController->SelectHouse(view);
    std::vector<engine::Ref<House>> houses;
    for (int i = 0; i < n; ++i) houses.emplace_back(w.city()->HouseAt(i));

    w.city()->ResetGameCycle();
    EXPECT_EQ(w.city()->OccupiedSpots(), 0);
    for (int i = 0; i < n; ++i) EXPECT_FALSE(w.store->HasKey("SPOT_" + engine::ToText(i) + "HOUSE")) << i;
    EXPECT_FALSE(w.store->HasKey("1_0_0"));
    EXPECT_FALSE(w.store->HasKey("CITY_OCCUPIED_SPOTS"));
    EXPECT_TRUE(w.city()->Resetting());
    w.Frame();  // destroys land at the end of the frame
    int gone = 0;
    // An emptied reference counts as one, so this adds up the houses already destroyed.
    for (const auto& h : houses) gone += !h;
    EXPECT_EQ(gone, 2 * batch) << "the call's batch and the frame's";
    EXPECT_FALSE(houses[view]) << "the lot in view first";
    EXPECT_FALSE(w.spot(view)->uiVisualsGO->activeSelf());
    // Going down from the last lot, two batches reach index 5, so 0 to 4 are left and 1 is among
    // them.
    EXPECT_TRUE(houses[1]) << "the far end waits";
    EXPECT_TRUE(w.spot(1)->uiVisualsGO->activeSelf());

    // A house completed now takes spot 0: the reset finishes first, and leaves it alone.
    w.city()->SaveHouseToCity(w.LevelHouse(n + 1));
    // Saving has to complete the reset first: spot 0 is both among the lots still to be emptied
    // and the one the new house takes.
    EXPECT_FALSE(w.city()->Resetting());
    EXPECT_EQ(w.Record(0), engine::ToText(n + 1) + ",House_0,0,-1");
    EXPECT_TRUE(w.spot(0)->uiVisualsGO->activeSelf()) << "its bar shows";
    // These frames give a leftover batch the chance to run; it would hide the bar of spot 0 again.
    w.Frames(3);
    for (int i = 0; i < n; ++i) EXPECT_FALSE(houses[i]) << i;
    EXPECT_TRUE(w.spot(0)->uiVisualsGO->activeSelf()) << "no late reset empties it";
    EXPECT_EQ(w.city()->OccupiedSpots(), 1);
}

// Saved records are outside input: whatever they hold, the city runs on and overwrites nothing.
TEST(CityRecords, DamagedRecordsAreSkippedAndLeftAsTheyWere) {
    // Each text breaks one rule: four fields, a whole number as id, a plain template name with no
    // path in it, a finite number in the vault, an upgrade index of at least -1, and a template
    // that exists.
    const std::string damaged[] = {
        "",  // missing
        "garbage",
        "1,../../etc/passwd,0,-1",
        "1,/etc/passwd,0,-1",
        "1,Houses_0,0,-1",
        "1,House_0,abc,-1",
        "1,House_0,nan,-1",
        "1,House_0,0",
        "1,House_0,0,-1,9",
        "x,House_0,0,-1",
        "1,House_0,0,-2",
        "1,House_7,0,-1",  // no such template
    };
    for (const std::string& record : damaged) {
        World w;
        w.store->SetInt("CITY_TOTAL_SPOTS", 4);
        w.store->SetInt("CITY_OCCUPIED_SPOTS", 2);
        if (!record.empty()) w.store->SetString("SPOT_0HOUSE", record);
        w.StoreHouse(1, 2, "House_0_Low", "0", -1);
        engine::LogCapture cap;
        ASSERT_TRUE(w.Start()) << record;
        EXPECT_TRUE(cap.ContainsSubstring("spot 0 (SPOT_0HOUSE)")) << record;
        // If the count or the order closed up over the bad record, the house on spot 1 would move
        // and later be saved under the wrong key.
        EXPECT_EQ(w.city()->OccupiedSpots(), 2) << "the skipped spot keeps its index: " << record;
        EXPECT_EQ(w.city()->HouseAt(0), nullptr);
        ASSERT_NE(w.city()->HouseAt(1), nullptr) << record;
        w.Ticks(2);
        EXPECT_EQ(w.Record(0), record) << "never rewritten";
        // The good neighbour goes on filling: two ticks of 100 / 300 give 0.6666667.
        EXPECT_EQ(w.Record(1), "2,House_0_Low,0.6666667,-1");
        w.SetCoins(1000);
        // With no house on the spot, collecting must pay nothing and upgrading must take nothing,
        // even though 1000 coins would cover the price.
        w.city()->ClaimHouseVault(0);
        w.city()->UpgradeHouse(0);
        EXPECT_FLOAT_EQ(w.Coins(), 1000) << record;
        w.city()->SaveHouseToCity(w.LevelHouse(3));
        // Index 0 has no house but still counts as taken, so the new record goes to 2 and cannot
        // overwrite the damaged text.
        EXPECT_EQ(w.Record(2), "3,House_0,0,-1") << "the next house goes to the next index";
        EXPECT_EQ(w.Record(0), record);
    }
}

TEST(CityRecords, AnOccupiedCountThatCannotBeRightIsLoweredToTheLastRecord) {
    struct Case {
        int stored;
        int lowered;
    };
    // A count below zero, one past the 4 spots and the largest int all end at 2, one more than the
    // index of the last record found.
    for (Case c : {Case{-3, 2}, Case{9, 2}, Case{2147483647, 2}}) {
        World w;
        w.store->SetInt("CITY_TOTAL_SPOTS", 4);
        w.store->SetInt("CITY_OCCUPIED_SPOTS", c.stored);
        w.StoreHouse(0, 1, "House_0_Low", "0", -1);
        w.StoreHouse(1, 2, "House_0_Low", "0", -1);
        engine::LogCapture cap;
        ASSERT_TRUE(w.Start());
        EXPECT_EQ(w.city()->OccupiedSpots(), c.lowered) << c.stored;
        // The corrected count is stored too, so the next start reads a right one.
        EXPECT_EQ(w.store->GetInt("CITY_OCCUPIED_SPOTS", 0), c.lowered);
        EXPECT_EQ(cap.ErrorCount(), 1);
        EXPECT_NE(w.city()->HouseAt(1), nullptr);
    }
}

TEST(CityView, TheStreetScrollsOnlyWhileTheCityShows) {
    World w;
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
    w.StoreHouse(0, 1, "House_0_Low", "0", -1);
    ASSERT_TRUE(w.Start());
    auto* drag = w.Find("CityDrag")->GetComponent<CityDragController>();
    auto* cam = MainCameraController::Instance.get();
    cam->LoadCityView();
    // The city shows half a second after the loading panel, so 0.6 s is just enough.
    w.For(0.6);
    EXPECT_TRUE(drag->enabled());
    EXPECT_EQ(drag->Buildings(), 1);
    cam->LoadPaintView();
    // The way back takes longer: half a second of panel and then a second of framing, about 1.5 s
    // in all.
    w.For(1.6);
    EXPECT_FALSE(drag->enabled());
}

}  // namespace
}  // namespace citytest
