// The numbers the city reads back from the store are outside input: a spot total decides how
// many objects start-up makes, a record's upgrade index and vault how much a house is worth and
// pays. Each is held to what play can reach, reported, and stored back. And the time away: what
// a pause, a kill or a restart between a level's end and the first tick leave must credit the
// time away once, no more and no less.
#include <gtest/gtest.h>

#include "city_world.h"
#include "platform/core/log.h"

namespace citytest {
namespace {

// What a restart finds: every entry of one store, in another.
void CopyStore(const engine::PrefStore& from, engine::PrefStore& to) {
    for (const auto& e : from.List()) {
        switch (e.kind) {
            case engine::PrefStore::Kind::Int:
                to.SetInt(e.key, *engine::ParseInt(e.value));
                break;
            case engine::PrefStore::Kind::Float:
                to.SetFloat(e.key, *engine::ParseFloat(e.value));
                break;
            case engine::PrefStore::Kind::Text:
                to.SetString(e.key, e.value);
                break;
        }
    }
}

// Spots are only ever added three at a time when fewer than three are free, so a save holds at
// most max(the scene's spots, level + 3), and never fewer than the scene's spots and its records.
TEST(CitySavedTotal, AStoredTotalOutsideWhatPlayCanReachIsReportedAndBroughtIntoIt) {
    const struct {
        int stored;
        int level;  // 0: none stored
        int houses;
        int spots;  // made and stored back
    } cases[] = {
        {2000000000, 3, 2, 6}, {100000, 0, 0, 4}, {100000, 40, 0, 43}, {-1, 6, 5, 5},
        {0, 0, 0, 1},          {2, 6, 5, 5},      {3, 2, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", level " + std::to_string(c.level) + ", " +
                     std::to_string(c.houses) + " houses");
        World w;
        w.store->SetInt("CITY_TOTAL_SPOTS", c.stored);
        if (c.level > 0) w.store->SetInt("CURRENT_LEVEL", c.level);
        w.store->SetInt("CITY_OCCUPIED_SPOTS", c.houses);
        for (int i = 0; i < c.houses; ++i) w.StoreHouse(i, i + 1, "House_0_Low", "0", -1);
        engine::LogCapture cap;
        ASSERT_TRUE(w.Start());
        EXPECT_EQ(w.city()->SpotCount(), c.spots);
        EXPECT_EQ(w.store->GetInt("CITY_TOTAL_SPOTS"), c.spots);
        EXPECT_EQ(w.city()->OccupiedSpots(), c.houses) << "no house is uncounted";
        EXPECT_TRUE(cap.ContainsSubstring("CITY_TOTAL_SPOTS = " + std::to_string(c.stored))) << "reported";
    }
}

TEST(CitySavedTotal, ATotalThatPlayCanReachIsKeptSilently) {
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", 8);
    w.store->SetInt("CURRENT_LEVEL", 6);
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 5);
    for (int i = 0; i < 5; ++i) w.StoreHouse(i, i + 1, "House_0_Low", "0", -1);
    engine::LogCapture cap;
    ASSERT_TRUE(w.Start());
    EXPECT_EQ(w.city()->SpotCount(), 8);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

// A level and a total far ahead of the houses, saved together, are a street play can reach: the
// start keeps the total but makes the spots past the houses only as houses come to need them (it
// once made, and looked for records on, a hundred million spots).
TEST(CitySavedTotal, SpotsFarPastTheHousesAreMadeOnlyWhenAHouseNeedsThem) {
    constexpr int kFar = 100000000;
    World w;
    w.store->SetInt("CURRENT_LEVEL", kFar);
    w.store->SetInt("CITY_TOTAL_SPOTS", kFar);
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 2);
    for (int i = 0; i < 2; ++i) w.StoreHouse(i, i + 1, "House_0_Low", "0", -1);
    engine::LogCapture cap;
    ASSERT_TRUE(w.Start());
    w.Frames(3);
    EXPECT_FALSE(w.city()->Rebuilding());
    EXPECT_EQ(w.city()->SpotCount(), kFar);
    EXPECT_EQ(cap.ErrorCount(), 0) << "a total play can reach is kept silently";
    const int made = 2 + 2 * CityManager::kSpotsAddedAtOnce;
    EXPECT_NE(w.spot(made - 1), nullptr) << "the spots just past the houses stand";
    EXPECT_EQ(w.city()->Spot(made), nullptr);

    w.city()->SaveHouseToCity(w.LevelHouse(3));
    EXPECT_EQ(w.Record(2), "3,House_0,0,-1");
    EXPECT_EQ(w.store->GetInt("CITY_TOTAL_SPOTS"), kFar) << "enough spots are free: none added";
    w.city()->SpawnHouseInCity(nullptr, /*instant=*/true);
    EXPECT_EQ(w.city()->HouseAt(2)->transform().parent(), &w.spot(2)->transform());
    EXPECT_FLOAT_EQ(w.spot(3)->transform().localPosition.x - w.spot(0)->transform().localPosition.x,
                    3 * CityManager::kSpotSpacing);
}

// A total below the records once had the next house written over the last one at a later start.
TEST(CitySavedTotal, AfterATotalBelowTheRecordsTheNextHouseTakesANewSpotForGood) {
    World first;
    first.store->SetInt("CITY_TOTAL_SPOTS", 2);
    first.store->SetInt("CURRENT_LEVEL", 6);
    first.store->SetInt("CITY_OCCUPIED_SPOTS", 5);
    for (int i = 0; i < 5; ++i) first.StoreHouse(i, i + 1, "House_0_Low", "0", -1);
    ASSERT_TRUE(first.Start());
    first.city()->SaveHouseToCity(first.LevelHouse(6));
    EXPECT_EQ(first.Record(5), "6,House_0,0,-1");
    EXPECT_EQ(first.store->GetInt("CITY_TOTAL_SPOTS"), first.city()->SpotCount());

    auto saved = engine::PrefStore::InMemory();
    CopyStore(*first.store, *saved);
    World again;
    CopyStore(*saved, *again.store);
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(again.city()->OccupiedSpots(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_NE(again.city()->HouseAt(i), nullptr) << "spot " << i;
    again.city()->SaveHouseToCity(again.LevelHouse(7));
    EXPECT_EQ(again.Record(5), "6,House_0,0,-1") << "the sixth house keeps its spot";
    EXPECT_EQ(again.Record(6), "7,House_0,0,-1");
}

// The fixture's low-detail house has two upgrade models and a value of 100 before upgrades.
TEST(CitySavedRecords, AnUpgradeOrVaultBeyondTheHouseIsLoweredToItWithAnErrorNamingTheSpot) {
    const struct {
        const char* vault;
        int upgrade;
        int upgradeAfter;
        float vaultAfter;
        const char* record;  // as stored back
    } cases[] = {
        {"0", 100000, 1, 0.f, "1,House_0_Low,0,1"},   {"0", 999, 1, 0.f, "1,House_0_Low,0,1"},
        {"0", 2, 1, 0.f, "1,House_0_Low,0,1"},        {"99999", -1, -1, 100.f, "1,House_0_Low,100,-1"},
        {"1e30", 0, 0, 150.f, "1,House_0_Low,150,0"}, {"25965", 999, 1, 200.f, "1,House_0_Low,200,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("vault ") + c.vault + ", upgrade " + std::to_string(c.upgrade));
        World w;
        w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
        w.StoreHouse(0, 1, "House_0_Low", c.vault, c.upgrade);
        engine::LogCapture cap;
        ASSERT_TRUE(w.Start());
        EXPECT_EQ(w.city()->UpgradeIndexOf(0), c.upgradeAfter);
        EXPECT_FLOAT_EQ(w.city()->Vault(0), c.vaultAfter);
        EXPECT_FLOAT_EQ(w.city()->HouseAt(0)->GetHouseValue(), 100.f + 50.f * (c.upgradeAfter + 1));
        EXPECT_EQ(w.Record(0), c.record);
        EXPECT_GE(cap.ErrorCount(), 1);
        EXPECT_TRUE(cap.ContainsSubstring("spot 0 (SPOT_0HOUSE)"));
        w.SetCoins(0);
        w.city()->ClaimHouseVault(0);
        EXPECT_LE(w.Coins(), 200.f) << "a vault never pays more than the house is worth";
    }
}

// A kill between a level's end and the first tick leaves the record naming the level's full
// template; every start after a tick loads the low-detail twin, and so does this one.
TEST(CitySavedRecords, ARecordNamingAFullTemplateLoadsItsLowDetailTwin) {
    World first;
    ASSERT_TRUE(first.Start());
    first.city()->SaveHouseToCity(first.LevelHouse(1));
    ASSERT_EQ(first.Record(0), "1,House_0,0,-1");

    World again;
    CopyStore(*first.store, *again.store);
    engine::LogCapture cap;
    ASSERT_TRUE(again.Start());
    ASSERT_NE(again.city()->HouseAt(0), nullptr);
    EXPECT_EQ(again.city()->HouseAt(0)->GetName(), "House_0_Low");
    EXPECT_TRUE(again.spot(0)->upgradeBTN->activeSelf()) << "the twin's upgrades are on sale";
    EXPECT_EQ(cap.ErrorCount(), 0);
    again.Ticks(1);
    EXPECT_EQ(again.Record(0), "1,House_0_Low,0.3333333,-1");
}

// ---- time away ----

// Loads the scene without running a frame: no Start yet.
void LoadOnly(World& w) {
    ASSERT_TRUE(engine::SceneLoader::Load("Scenes/City", w.e.scene(), w.loader).ok());
}

// A window that loses focus while loading pauses before the city starts: the quit time stored by
// the last run is not read yet and must not be written over.
TEST(CityTimeAway, APauseBeforeTheStartCreditsTheTimeBeforeAndDuringIt) {
    const struct {
        const char* name;
        bool resumeBeforeStart;
    } cases[] = {{"the start comes during the pause", false}, {"the resume comes before the start", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.StoreQuitTime(kNoon - 600);
        LoadOnly(w);
        w.e.Pause(true);
        w.now += 5;
        if (c.resumeBeforeStart) {
            w.now += 10;
            w.e.Pause(false);
            w.Frame();
        } else {
            w.Frame();
            w.now += 10;
            w.e.Pause(false);
        }
        EXPECT_EQ(w.city()->SecondsSinceLastQuit(), 615);
    }
}

// Closed while loading: the time away it never read is still owed to the next start.
TEST(CityTimeAway, AQuitBeforeTheStartKeepsTheUnreadQuitTime) {
    World w;
    w.StoreQuitTime(kNoon - 600);
    LoadOnly(w);
    w.now += 3;
    w.e.Quit();
    EXPECT_EQ(w.store->GetString("APPLICATION_QUIT_PAUSE_TIME"), engine::LocalClock::Format(kNoon - 600));
}

TEST(CityTimeAway, PendingSecondsAddUpOverAPauseBeforeTheFirstTick) {
    World w;
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
    w.StoreHouse(0, 1, "House_0_Low", "0", 0);  // 150, 0.5 a second
    w.StoreQuitTime(kNoon - 60);
    ASSERT_TRUE(w.Start());
    w.For(0.5);
    w.e.Pause(true);
    w.now += 5;
    w.e.Pause(false);
    EXPECT_EQ(w.city()->SecondsSinceLastQuit(), 65);
    w.Ticks(1);
    EXPECT_FLOAT_EQ(w.city()->Vault(0), 33.f);  // 65 s away and the tick's own second
}

// A game killed while it runs never reaches its quit step: the quit time is stored with the
// commits that change progress and every few seconds, so the next start credits only the time
// since, not the whole session again.
TEST(CityTimeAway, AKilledSessionIsNotCreditedAgainAtTheNextStart) {
    const struct {
        const char* name;
        const char* vault;  // a full vault changes nothing the store keeps
    } cases[] = {{"vaults filling", "0"}, {"every vault full", "150"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World first;
        first.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
        first.StoreHouse(0, 1, "House_0_Low", c.vault, 0);
        first.StoreQuitTime(kNoon - 600);
        ASSERT_TRUE(first.Start());
        for (int second = 0; second < 30; ++second) {
            first.now += 1;
            first.For(1.0);
        }
        // Killed here: no pause, no quit. The next start comes two seconds later.
        World again;
        CopyStore(*first.store, *again.store);
        again.now = first.now + 2;
        ASSERT_TRUE(again.Start());
        EXPECT_GE(again.city()->SecondsSinceLastQuit(), 2);
        EXPECT_LE(again.city()->SecondsSinceLastQuit(), 2 + CityManager::kQuitTimeStorePeriod);
    }
}

TEST(CityTimeAway, WhilePausedTheStoredPauseTimeStaysForTheResume) {
    World w;
    ASSERT_TRUE(w.Start());
    w.For(1.0);
    w.e.Pause(true);
    const std::string paused = w.store->GetString("APPLICATION_QUIT_PAUSE_TIME");
    EXPECT_EQ(paused, engine::LocalClock::Format(w.now));
    for (int second = 0; second < 10; ++second) {
        w.now += 1;
        w.For(1.0);  // a window out of focus still runs frames
    }
    EXPECT_EQ(w.store->GetString("APPLICATION_QUIT_PAUSE_TIME"), paused);
    w.e.Pause(false);
    EXPECT_EQ(w.city()->SecondsSinceLastQuit(), 10);
}

}  // namespace
}  // namespace citytest
