// Whole-program runs: the real tinttown binary, headless, on a temporary data dir. The saved
// state is read back with `tinttown prefs` and checked against the shipped house templates.
#include <gtest/gtest.h>

#include "e2e_support.h"

using namespace e2e;

// One run is judged by three things it leaves behind: its printed text, its saved prefs and its
// analytics lines. The choices read from the prefs are priced from the house templates, those sums
// feed the coin check further down, and the number of objects must match the purchase events.
TEST(EndToEnd, AutoplayPlaysTwoLevelsAndSavesEverything) {
    TempDir dir;
    RunResult run = Tinttown("--headless --autoplay --levels 2 --seed 5 --data-dir " + dir.path.string(),
                             dir.path / "stderr.txt");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("level 1 complete"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("level 2 complete"), std::string::npos) << run.out;

    auto prefs = PrefsList(dir.path);
    ASSERT_TRUE(prefs.count("CURRENT_LEVEL"));
    // Levels 1 and 2 are done, so the saved number is the next one to play.
    EXPECT_EQ(prefs["CURRENT_LEVEL"].value, "3");
    EXPECT_EQ(prefs["TUTORIAL_SHOWN"].value, "1");

    engine::LogCapture quiet;
    GameData data;
    ASSERT_GT(data.housesCount, 0);
    double prices = 0, values = 0;
    int objects = 0;
    for (int level = 1; level <= 2; ++level) {
        auto prefab = data.HouseOfLevel(level);
        ASSERT_TRUE(prefab && prefab->root);
        House* house = prefab->root->GetComponent<House>();
        ASSERT_NE(house, nullptr);
        for (size_t f = 0; f < house->facades.size(); ++f) {
            Facade* facade = house->facades[f].get();
            ASSERT_NE(facade, nullptr);
            for (size_t o = 0; o < facade->customizableObjects.size(); ++o) {
                // The level counts from 1 but the facade and the object from 0: "2_0_1" is the
                // second object on the first facade of level 2's house.
                std::string key = std::to_string(level) + "_" + std::to_string(f) + "_" + std::to_string(o);
                // This must hold before the value is read, since std::stoi throws on text without
                // digits.
                ASSERT_TRUE(prefs.count(key)) << "no choice saved under " << key;
                EXPECT_EQ(prefs[key].kind, "int");
                int index = std::stoi(prefs[key].value);
                auto list = facade->customizableObjects[o]->GetCustomizations();
                // Both bounds are asserts because the index subscripts the list just below; a mere
                // expectation would go on to read outside it.
                ASSERT_GE(index, 0);
                ASSERT_LT(index, static_cast<int>(list.size()));
                prices += list[index]->Price;
                values += list[index]->Value;
                ++objects;
            }
        }
    }
    // The street: both houses on their spots, each record "id,template,vault,upgrade".
    ASSERT_EQ(prefs["CITY_OCCUPIED_SPOTS"].value, "2");
    double upgrades = 0;
    for (int spot = 0; spot < 2; ++spot) {
        const std::string key = "SPOT_" + std::to_string(spot) + "HOUSE";
        ASSERT_TRUE(prefs.count(key)) << key;
        EXPECT_EQ(prefs[key].kind, "text");
        std::vector<std::string> fields;
        std::stringstream record(prefs[key].value);
        // A trailing empty field yields no element, so a record ending in a comma comes out short
        // and fails the count of four.
        for (std::string f; std::getline(record, f, ',');) fields.push_back(f);
        ASSERT_EQ(fields.size(), 4u) << prefs[key].value;
        EXPECT_EQ(fields[0], std::to_string(spot + 1)) << "the house id is its level";
        // Spots count from 0 and house ids from 1, so spot 0 holds house 1. The template number
        // wraps round at housesCount.
        EXPECT_EQ(fields[1], "House_" + std::to_string(spot % data.housesCount) + "_Low");
        EXPECT_GE(std::stod(fields[2]), 0.0);
        const int u = std::stoi(fields[3]);
        EXPECT_GE(u, -1);
        // An upgrade of -1 adds nothing. Otherwise each step from 0 to u is summed: spot 1 with u
        // = 1 adds 110 + 120 = 230.
        for (int n = 0; n <= u; ++n) upgrades += 100 * spot + 10 * n + 10;
    }
    // Coins: the start, the two rewards, less the choices and the upgrades, plus what was
    // collected from the vaults, which can be no more than the houses earned in the run.
    ASSERT_TRUE(prefs.count("CONSUMABLE_coins_UNITS"));
    EXPECT_EQ(prefs["CONSUMABLE_coins_UNITS"].kind, "float");
    // What was collected is worked out as the remainder. With a start of 100, values of 50, prices
    // of 30 and upgrades of 10, the balance without vaults is 110, so 112 saved means 2 collected.
    const double collected =
        std::stod(prefs["CONSUMABLE_coins_UNITS"].value) - (data.startingCoins + values - prices - upgrades);
    // The seconds are the number after the last comma and space of the output, so a later line
    // holding that pair would break the reading. std::stod ignores text after the number.
    const double seconds = std::stod(run.out.substr(run.out.rfind(", ") + 2));
    EXPECT_GE(collected, -0.01) << "a reward or a payment went missing";
    // With values of 200 and a run of 30 seconds the limit is 300 * 30 / 300 + 1 = 31.
    EXPECT_LE(collected, (values + 100) * seconds / 300 + 1) << "more coins than the vaults can hold";

    // Analytics: both levels started and completed, one purchase event per object.
    std::ifstream in(dir.path / "analytics.jsonl");
    std::string line;
    std::map<std::string, int> events;
    std::vector<int> started, completedLevels;
    int bought = 0;
    while (std::getline(in, line)) {
        // With exceptions turned off, a malformed line comes back as a discarded value, so the
        // assert can print it.
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        std::string name = j.value("event", "");
        ++events[name];
        if (name == "level_start") started.push_back(j.value("level", 0));
        if (name == "level_complete") completedLevels.push_back(j.value("level", 0));
        if (name == "customization_bought") {
            ++bought;
            ASSERT_TRUE(j.contains("params") && j["params"].contains("customization")) << line;
        }
    }
    // The vectors keep the order of the file, so a repeated, missing or swapped level fails too.
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    EXPECT_EQ(completedLevels, (std::vector<int>{1, 2}));
    EXPECT_EQ(bought, objects);
}

TEST(EndToEnd, ARestartResumesWhereTheLastRunStopped) {
    TempDir dir;
    ASSERT_EQ(Tinttown("--headless --autoplay --levels 1 --seed 2 --data-dir " + dir.path.string()).exitCode,
              0);
    EXPECT_EQ(PrefsList(dir.path)["CURRENT_LEVEL"].value, "2");
    // The same data dir is used again, and --levels counts the levels of this run alone: one more
    // level from the saved 2 ends at 3.
    RunResult second = Tinttown("--headless --autoplay --levels 1 --seed 3 --data-dir " + dir.path.string());
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_NE(second.out.find("level 2 complete"), std::string::npos) << second.out;
    auto prefs = PrefsList(dir.path);
    EXPECT_EQ(prefs["CURRENT_LEVEL"].value, "3");
    // The first run's choices must survive beside those of the second.
    EXPECT_TRUE(prefs.count("1_0_0"));
    EXPECT_TRUE(prefs.count("2_0_0"));
}

TEST(EndToEnd, CommandLineFailuresAreClear) {
    TempDir dir;
    EXPECT_EQ(Tinttown("--no-such-flag").exitCode, 2);
    // A well-formed request for an absent key exits with 1, while an unknown flag or a value of
    // the wrong type exits with 2.
    EXPECT_EQ(Tinttown("prefs get NOPE --data-dir " + dir.path.string()).exitCode, 1);
    EXPECT_EQ(Tinttown("prefs set K int 12 --data-dir " + dir.path.string()).exitCode, 0);
    // Each call is its own process, so this reads what the previous one left in the data dir.
    EXPECT_EQ(Tinttown("prefs get K --data-dir " + dir.path.string()).out, "12\n");
    EXPECT_EQ(Tinttown("prefs set K int twelve --data-dir " + dir.path.string()).exitCode, 2);
    RunResult v = Tinttown("validate");
    EXPECT_EQ(v.exitCode, 0) << v.out;
}

TEST(EndToEnd, ALevelPlaysInTheWindowWithMouseClicks) {
    // The built-in player clicks through SDL's event queue here, as a person's mouse would.
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (Xvfb)";
    TempDir dir;
    // A level takes the built-in player about 15 s of game time; the window runs it in real time.
    RunResult run = Tinttown("--autoplay --levels 1 --seed 4 --data-dir " + dir.path.string(),
                             dir.path / "stderr.txt", /*deadlineSeconds=*/120);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("level 1 complete"), std::string::npos) << run.out;
    auto prefs = PrefsList(dir.path);
    EXPECT_EQ(prefs["CURRENT_LEVEL"].value, "2");
    EXPECT_EQ(prefs["TUTORIAL_SHOWN"].value, "1");
    EXPECT_TRUE(prefs.count("1_0_0"));
}
