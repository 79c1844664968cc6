// Saves made when the game had five house templates: level n played House_((n - 1) mod 5).
// With more templates the same level maps to another house, so the game records each level's
// house when the level starts; a level in progress with no record was started by the five-house
// game and keeps its old house, and the street's houses keep the templates their records name.
#include <gtest/gtest.h>

#include <string>

#include "game/city/city_manager.h"
#include "game/makeover/house.h"
#include "game/makeover/level_manager.h"
#include "tests/game/houses/houses_world.h"

namespace {

using housestest::World;

// The store of a five-house game at level 7 with its first choice bought: six houses on the
// street (House_0 to House_4, then House_0 again) and House_1's first object chosen.
void FiveHouseSaveAtLevel7(engine::PrefStore& store) {
    store.SetInt("CURRENT_LEVEL", 7);
    store.SetInt("TUTORIAL_SHOWN", 1);
    store.SetInt("CITY_TOTAL_SPOTS", 6);
    store.SetInt("CITY_OCCUPIED_SPOTS", 6);
    for (int spot = 0; spot < 6; ++spot)
        store.SetString("SPOT_" + std::to_string(spot) + "HOUSE",
                        std::to_string(spot + 1) + ",House_" + std::to_string(spot % 5) + ",0,-1");
    store.SetInt("7_0_0", 1);
}

TEST(OldSaves, ALevel7InProgressFromTheFiveHouseGameFinishesWithHouse1) {
    World w;
    FiveHouseSaveAtLevel7(*w.store);
    ASSERT_TRUE(w.StartPainting()) << ::testing::PrintToString(w.loadErrors);
    ASSERT_GE(w.level()->housesCount, 50);
    EXPECT_EQ(w.house()->GetName(), "House_1");
    EXPECT_EQ(w.house()->GetFacade(0)->GetObject(0)->GetCurrentCustomizationIndex(), 1)
        << "the choice bought before the update stays on its object";
    EXPECT_EQ(w.store->GetString("LEVEL_7_HOUSE"), "House_1");

    w.SetCoins(1e6f);
    for (int guard = 0; guard < 40 && w.StoredInt("CURRENT_LEVEL") == 7; ++guard) {
        CustomizableObject* o = w.selected();
        if (o) {
            w.TapSlot(1);
            w.Press("BuyButton");
        }
        w.Until([&] { return w.StoredInt("CURRENT_LEVEL") > 7 || (w.selected() && w.selected() != o); }, 15);
    }
    ASSERT_EQ(w.StoredInt("CURRENT_LEVEL"), 8);
    EXPECT_EQ(w.store->GetString("SPOT_6HOUSE").rfind("7,House_1,", 0), 0u)
        << w.store->GetString("SPOT_6HOUSE");
    // The street's houses from before keep the templates they were built from.
    CityManager* city = CityManager::Instance.get();
    ASSERT_NE(city, nullptr);
    city->FinishRebuild();
    for (int spot = 0; spot < 6; ++spot) {
        House* h = city->HouseAt(spot);
        ASSERT_NE(h, nullptr) << spot;
        EXPECT_EQ(h->GetName().rfind("House_" + std::to_string(spot % 5), 0), 0u)
            << spot << " " << h->GetName();
    }
}

TEST(OldSaves, AFreshLevelPlaysTheHouseOfTheNewMappingAndRecordsIt) {
    World w;
    FiveHouseSaveAtLevel7(*w.store);
    w.store->DeleteKey("7_0_0");  // level 7 reached but nothing bought on it yet
    ASSERT_TRUE(w.StartPainting()) << ::testing::PrintToString(w.loadErrors);
    EXPECT_EQ(w.house()->GetName(), "House_6");
    EXPECT_EQ(w.store->GetString("LEVEL_7_HOUSE"), "House_6");
}

TEST(OldSaves, ARecordedHouseIsKeptAndADamagedRecordFallsBackToTheMapping) {
    struct Case {
        const char* stored;
        const char* played;
    } cases[] = {{"House_3", "House_3"},
                 {"../Scenes/Main", "House_6"},
                 {"House_9999", "House_6"},
                 {"House_2_Low", "House_6"}};
    for (const Case& c : cases) {
        World w;
        w.store->SetInt("CURRENT_LEVEL", 7);
        w.store->SetInt("TUTORIAL_SHOWN", 1);
        w.store->SetString("LEVEL_7_HOUSE", c.stored);
        ASSERT_TRUE(w.StartPainting()) << c.stored;
        EXPECT_EQ(w.house()->GetName(), c.played) << c.stored;
    }
}

}  // namespace
