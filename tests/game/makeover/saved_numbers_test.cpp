// Numbers read back from saves are outside input: a level that is missing while progress is
// stored, of the wrong kind or out of range is worked out from the stored houses, and a balance
// that is no number of coins reads as the starting value; each is reported, and play goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "makeover_world.h"
#include "platform/core/log.h"

namespace makeovertest {
namespace {

// House 1 complete and in the city, house 2 half made: the level is 2.
void StoreProgress(engine::PrefStore& store) {
    // Keys read house_facade_object and the value is the index of the choice made. House 1 has
    // three objects on facade 0 and two on facade 1, so these five entries complete it.
    for (const char* key : {"1_0_0", "1_0_1", "1_0_2", "1_1_0", "1_1_1"}) store.SetInt(key, 2);
    store.SetInt("CITY_OCCUPIED_SPOTS", 1);
    // Spot keys count from 0 while house ids count from 1, and the record begins with the id of
    // the house standing there.
    store.SetString("SPOT_0HOUSE", "1,House_0_Low,3,-1");
    // 2_0_2 stays unset, so house 2 resumes at the third object of its front, the "Window"
    // expected below.
    for (const char* key : {"2_0_0", "2_0_1"}) store.SetInt(key, 0);
}

TEST(SavedLevel, AnUnreadableLevelIsWorkedOutFromTheStoredHouses) {
    struct Case {
        const char* name;
        // Each case gets the whole store rather than a value, because the cases differ in the kind
        // written and one removes the key.
        void (*set)(engine::PrefStore&);
    };
    const Case cases[] = {
        {"text", [](engine::PrefStore& s) { s.SetString("CURRENT_LEVEL", "two"); }},
        {"empty text", [](engine::PrefStore& s) { s.SetString("CURRENT_LEVEL", ""); }},
        {"a path", [](engine::PrefStore& s) { s.SetString("CURRENT_LEVEL", "../../etc/passwd"); }},
        {"a float", [](engine::PrefStore& s) { s.SetFloat("CURRENT_LEVEL", 2.5f); }},
        {"largest int",
         [](engine::PrefStore& s) { s.SetInt("CURRENT_LEVEL", std::numeric_limits<int>::max()); }},
        {"smallest int",
         [](engine::PrefStore& s) { s.SetInt("CURRENT_LEVEL", std::numeric_limits<int>::min()); }},
        {"zero", [](engine::PrefStore& s) { s.SetInt("CURRENT_LEVEL", 0); }},
        {"minus one", [](engine::PrefStore& s) { s.SetInt("CURRENT_LEVEL", -1); }},
        {"deleted", [](engine::PrefStore& s) { s.DeleteKey("CURRENT_LEVEL"); }},
    };
    for (const Case& c : cases) {
        // A new world per case gives each one an empty store, so no level corrected in an earlier
        // pass can satisfy this one.
        World w;
        StoreProgress(*w.store);
        c.set(*w.store);
        // Capturing starts before the scene loads, since the level is worked out on the way to the
        // first selected object.
        engine::LogCapture cap;
        ASSERT_TRUE(w.StartPainting()) << c.name;
        EXPECT_EQ(w.level()->GetCurrentLevelNumber(), 2) << c.name;
        // The corrected level must also be written back. StoredInt falls back to -99, so a missing
        // key fails here too.
        EXPECT_EQ(w.StoredInt("CURRENT_LEVEL"), 2) << c.name;
        EXPECT_TRUE(cap.ContainsSubstring("playing level 2, worked out from the stored houses")) << c.name;
        EXPECT_EQ(w.selected()->GetDisplayName(), "Window") << c.name << ": house 2 resumes where it stood";
        // This is the key a house with id -1 would use for its first object, so it would show
        // progress saved under the bad level.
        EXPECT_FALSE(w.store->HasKey("-1_0_0")) << c.name;
    }
}

TEST(SavedLevel, ANewestHouseCompleteButNotInTheCityIsThatLevel) {
    World w;
    StoreProgress(*w.store);
    // With the two entries from StoreProgress this makes all five choices of house 2, while the
    // city still records only house 1.
    for (const char* key : {"2_0_2", "2_1_0", "2_1_1"}) w.store->SetInt(key, 1);
    w.store->DeleteKey("CURRENT_LEVEL");
    // StartPainting would not do here: it waits for a selected object, and a complete house has
    // none left to choose.
    ASSERT_TRUE(w.LoadMain());
    ASSERT_TRUE(w.Until([&] { return w.Visible("LevelComplete"); }, 8)) << "house 2 completes its level";
    // Completing level 2 moves the level to 3 and takes the city from one occupied spot to two.
    EXPECT_EQ(w.StoredInt("CURRENT_LEVEL"), 3);
    EXPECT_EQ(w.StoredInt("CITY_OCCUPIED_SPOTS"), 2);
}

TEST(SavedLevel, AFreshInstallStartsAtLevelOneSilently) {
    World w;
    engine::LogCapture cap;
    ASSERT_TRUE(w.StartPainting());
    EXPECT_EQ(w.level()->GetCurrentLevelNumber(), 1);
    // An absent level is reported only when progress is stored; an empty store is a normal start.
    EXPECT_EQ(cap.ErrorCount(), 0);
    EXPECT_FALSE(w.store->HasKey("CURRENT_LEVEL")) << "nothing to correct, nothing written";
}

// Three houses complete and in the city; a level of 2 would complete house 2 again at once and
// pay its reward a second time.
TEST(SavedLevel, ALevelNotPastTheHousesInTheCityIsRaisedToOnePastThem) {
    // All three values are at or below the newest city house, 3, so each must end at 3 + 1 = 4.
    for (int stored : {1, 2, 3}) {
        World w;
        for (int id = 1; id <= 3; ++id) {
            for (const char* object : {"_0_0", "_0_1", "_0_2", "_1_0", "_1_1"})
                w.store->SetInt(std::to_string(id) + object, 2);
            // House ids map to spots one lower: house 3 goes under SPOT_2HOUSE.
            w.store->SetString("SPOT_" + std::to_string(id - 1) + "HOUSE",
                               std::to_string(id) + ",House_0_Low,0,-1");
        }
        w.store->SetInt("CITY_OCCUPIED_SPOTS", 3);
        w.store->SetInt("CURRENT_LEVEL", stored);
        // A known balance exposes a repeated reward: five Green choices pay 50, which would leave
        // 550.
        w.store->SetFloat("CONSUMABLE_coins_UNITS", 500.f);
        engine::LogCapture cap;
        ASSERT_TRUE(w.StartPainting()) << stored;
        // The extra two seconds give a wrongly repeated completion time to show up in the level,
        // the balance and the spots.
        w.For(2.0);
        EXPECT_EQ(w.level()->GetCurrentLevelNumber(), 4) << stored;
        EXPECT_EQ(w.StoredInt("CURRENT_LEVEL"), 4) << stored;
        EXPECT_TRUE(
            cap.ContainsSubstring("CURRENT_LEVEL = " + std::to_string(stored) +
                                  " is not past the newest house in the city, house 3; playing level 4"))
            << stored;
        EXPECT_FALSE(cap.ContainsSubstring("is already on spot")) << stored;
        EXPECT_FLOAT_EQ(w.store->GetFloat("CONSUMABLE_coins_UNITS"), 500.f)
            << stored << ": no reward paid again";
        EXPECT_EQ(w.StoredInt("CITY_OCCUPIED_SPOTS"), 3) << stored;
    }
}

// A balance kept as another kind of number is that balance: said once, stored back as a float.
TEST(SavedBalance, ABalanceOfAnotherKindIsThatNumber) {
    const struct {
        const char* name;
        void (*set)(engine::PrefStore&);
    } cases[] = {
        {"an int", [](engine::PrefStore& s) { s.SetInt("CONSUMABLE_coins_UNITS", 500); }},
        {"a text", [](engine::PrefStore& s) { s.SetString("CONSUMABLE_coins_UNITS", "500"); }},
    };
    for (const auto& c : cases) {
        World w;
        // The balance has to be in the store before the scene loads, or the game would start from
        // its default.
        c.set(*w.store);
        engine::LogCapture cap;
        ASSERT_TRUE(w.StartPainting()) << c.name;
        EXPECT_FLOAT_EQ(w.Coins(), 500.f) << c.name;
        w.Choose(2);  // Green, 50 coins
        EXPECT_FLOAT_EQ(w.Coins(), 450.f) << c.name;
        // Counted after the purchase, so neither the load nor the later save may report the same
        // entry again.
        EXPECT_EQ(cap.ErrorCount(), 1) << c.name << ": said once";
        // The raw entry is inspected because the amount alone would not show which kind it is
        // stored as.
        const auto entry = w.store->Find("CONSUMABLE_coins_UNITS");
        ASSERT_TRUE(entry) << c.name;
        EXPECT_EQ(entry->kind, engine::PrefStore::Kind::Float) << c.name;
        EXPECT_EQ(entry->value, "450") << c.name;
    }
}

TEST(SavedBalance, ABalanceThatIsNoNumberOfCoinsReadsAsTheStartingValue) {
    // (The store itself refuses to hold NaN.)
    const float damaged[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                             -5.f, -0.01f};
    // Both infinities and two negatives are tried; -0.01 shows that even a balance just below zero
    // is refused.
    for (float v : damaged) {
        World w;
        w.store->SetFloat("CONSUMABLE_coins_UNITS", v);
        engine::LogCapture cap;
        ASSERT_TRUE(w.StartPainting()) << v;
        // The expected value comes from the consumable's own data, so the test holds if the
        // starting value is retuned.
        EXPECT_FLOAT_EQ(w.Coins(), World::coinsManager()->Find("coins")->Data->StartingValue) << v;
        EXPECT_TRUE(cap.ContainsSubstring("The stored balance of CONSUMABLE_coins_UNITS")) << v;
        // The gain pays for the purchase even if the starting value is 0: 200 - 50 leaves the 150
        // added below. An infinity still in the balance would stay infinite through both steps and
        // fail the comparison.
        World::coinsManager()->AddUnits("coins", 200, nullptr, true);
        w.Choose(2);  // Green, 50 coins
        const float expected = World::coinsManager()->Find("coins")->Data->StartingValue + 150;
        EXPECT_FLOAT_EQ(w.Coins(), expected) << v << ": the gain and the purchase went through";
        // The fallback of -1 cannot equal the expected balance, so a missing entry fails as well.
        EXPECT_FLOAT_EQ(w.store->GetFloat("CONSUMABLE_coins_UNITS", -1), expected) << v;
    }
}

TEST(SavedBalance, FractionsAreABalance) {
    World w;
    // Half a coin is a valid amount: it must be neither rounded nor reported.
    w.store->SetFloat("CONSUMABLE_coins_UNITS", 250.5f);
    engine::LogCapture cap;
    ASSERT_TRUE(w.StartPainting());
    EXPECT_FLOAT_EQ(w.Coins(), 250.5f);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

}  // namespace
}  // namespace makeovertest
