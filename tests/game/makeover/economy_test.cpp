// The tuning of the shipped economy, read from the shipped data: the starting coins, every house
// template's choices (prices and values), the city's vault time and its upgrade formula. Each
// test is one property docs/ECONOMY.md promises, checked for every house template there is.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/city/city_manager.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/customization.h"
#include "platform/core/log.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"

namespace {

const std::string kRoot = std::string(TINTTOWN_RESOURCES_DIR);

nlohmann::json ReadJson(const std::string& rel) {
    std::ifstream in(kRoot + "/" + rel);
    return nlohmann::json::parse(in, nullptr, false);
}

// The fields of the first component of that type in a scene file.
nlohmann::json FieldsOf(const nlohmann::json& scene, const std::string& type) {
    for (const auto& o : scene["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == type) return c["fields"];
    return {};
}

struct Choice {
    int price = 0, value = 0;
};
struct Object {
    std::string name;
    std::vector<Choice> choices;
    const Choice& Dearest() const {
        return *std::max_element(choices.begin(), choices.end(),
                                 [](const Choice& a, const Choice& b) { return a.price < b.price; });
    }
};
struct HouseType {
    std::string name;
    std::vector<Object> objects;
    int DearestPrice() const {
        int s = 0;
        for (const auto& o : objects) s += o.Dearest().price;
        return s;
    }
    int DearestValue() const {
        int s = 0;
        for (const auto& o : objects) s += o.Dearest().value;
        return s;
    }
};

class ShippedEconomy : public ::testing::Test {
  protected:
    void SetUp() override {
        const nlohmann::json main = ReadJson("Scenes/Main.json");
        ASSERT_FALSE(main.is_discarded());
        housesCount = FieldsOf(main, "LevelManager").value("housesCount", 0);
        vaultSeconds = FieldsOf(main, "CityManager").value("fullRechargeTimeInSeconds", 0.f);
        startingCoins = ReadJson("Consumables/Coins.json")["fields"].value("StartingValue", 0);
        ASSERT_GE(housesCount, 2);
        ASSERT_GT(vaultSeconds, 0.f);

        engine::LogCapture quiet;
        engine::ResourceLoader loader(kRoot);
        for (int k = 0; k < housesCount; ++k) {
            HouseType h{"House_" + std::to_string(k), {}};
            auto prefab = loader.Load<engine::Prefab>("Houses/" + h.name);
            ASSERT_TRUE(prefab && prefab->root) << h.name;
            for (const CustomizableObject* obj :
                 prefab->root->GetComponentsInChildren<CustomizableObject>(true)) {
                Object o{obj->gameObject().name(), {}};
                for (const auto& c : obj->GetCustomizations()) o.choices.push_back({c->Price, c->Value});
                ASSERT_FALSE(o.choices.empty()) << h.name << " " << o.name;
                h.objects.push_back(o);
            }
            houses.push_back(h);
        }
    }

    int housesCount = 0;
    float vaultSeconds = 0;
    int startingCoins = 0;
    std::vector<HouseType> houses;
};

TEST_F(ShippedEconomy, ANewPlayerAffordsAnyChoicesOfLevelOne) {
    EXPECT_GE(startingCoins, houses[0].DearestPrice());
}

// The plain choice keeps every level playable with no coins at all, so nobody waits to finish.
TEST_F(ShippedEconomy, EveryObjectOffersOneFreePlainChoice) {
    for (const auto& h : houses)
        for (const auto& o : h.objects) {
            const int free = static_cast<int>(std::count_if(o.choices.begin(), o.choices.end(),
                                                            [](const Choice& c) { return c.price == 0; }));
            EXPECT_EQ(free, 1) << h.name << " " << o.name;
        }
}

TEST_F(ShippedEconomy, ChoicesDifferInValueForTheirPriceAndTheDearestIsNotAlwaysTheBestDeal) {
    for (const auto& h : houses) {
        int dearestNotBest = 0;
        for (const auto& o : h.objects) {
            double best = 0, lowest = 1e9;
            for (const auto& c : o.choices) {
                if (c.price == 0) continue;
                const double ratio = double(c.value) / c.price;
                best = std::max(best, ratio);
                lowest = std::min(lowest, ratio);
            }
            EXPECT_GT(best - lowest, 0.1) << h.name << " " << o.name << ": every choice pays alike";
            const Choice& d = o.Dearest();
            if (double(d.value) / d.price < best) ++dearestNotBest;
        }
        // Most objects have a better deal than their dearest choice.
        EXPECT_GT(dearestNotBest * 2, static_cast<int>(h.objects.size())) << h.name;
    }
}

// Buying the dearest choice on every object costs more than the house pays back: kept up level
// after level, it takes the city's income.
TEST_F(ShippedEconomy, TheDearestChoicesEverywhereNeedCityIncome) {
    for (const auto& h : houses) EXPECT_LT(h.DearestValue(), h.DearestPrice()) << h.name;
}

// An upgrade adds kValuePerUpgrade to the vault per vault time, so it pays back in cost x T / 50.
// The first upgrade of lots 2 to 6 pays back in 5 to 60 minutes. Lot 1's first upgrades, 10 to
// 40 coins, pay back within minutes: no vault time makes a 10-coin upgrade take five minutes
// and still lets the street pay for a level while the player waits.
TEST_F(ShippedEconomy, TheFirstUpgradeOfTheFirstLotsPaysBackInFiveToSixtyMinutes) {
    for (int spot = 1; spot <= 5; ++spot) {
        const double minutes = CityManager::GetUpgradeCost(spot, 0) / double(CityManager::kValuePerUpgrade) *
                               vaultSeconds / 60.0;
        EXPECT_GE(minutes, 5.0) << "lot " << spot + 1;
        EXPECT_LE(minutes, 60.0) << "lot " << spot + 1;
    }
}

// Levels 1 to 3 without waiting, whatever the player buys: the starting coins still cover each
// of these levels' dearest path after the most the levels before could have lost (on every
// object the choice whose value falls furthest below its price).
TEST_F(ShippedEconomy, NobodyWaitsOnTheFirstThreeLevelsWhateverTheyBuy) {
    ASSERT_GE(housesCount, 3);
    int coins = startingCoins;
    for (int level = 1; level <= 3; ++level) {
        const HouseType& h = houses[size_t(level - 1)];
        EXPECT_GE(coins, h.DearestPrice()) << "level " << level << ", " << h.name;
        for (const auto& o : h.objects) {
            int loss = 0;
            for (const auto& c : o.choices) loss = std::max(loss, c.price - c.value);
            coins -= loss;
        }
    }
}

// Prices rise along the houses: each house's dearest path is at least the one before's, and the
// last house's is at least five times the first's.
TEST_F(ShippedEconomy, LaterHousesCostMore) {
    for (size_t k = 1; k < houses.size(); ++k)
        EXPECT_GE(houses[k].DearestPrice(), houses[k - 1].DearestPrice()) << houses[k].name;
    EXPECT_GE(houses.back().DearestPrice(), 5 * houses.front().DearestPrice())
        << houses.back().name << " against " << houses.front().name;
}

}  // namespace
