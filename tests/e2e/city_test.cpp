// The street in whole-program runs: time away credited at the next start, a run killed at any
// moment never losing a finished level's reward or its spot, and a damaged spot record.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "e2e_support.h"
#include "platform/core/number_text.h"
#include "platform/services/local_clock.h"

using namespace e2e;

namespace {

// Looks before it reads, because operator[] would insert the missing key into the caller's map.
// Callers pass the values of a new game: level 1 and no occupied spots. Text that is not a number
// makes stoi throw.
int IntPref(std::map<std::string, Entry>& prefs, const std::string& key, int fallback) {
    return prefs.count(key) ? std::stoi(prefs[key].value) : fallback;
}

// A file that cannot be opened reads as an empty string, so the caller's search in it fails
// instead of this helper.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Coins the saved state accounts for, apart from what was collected from vaults: the start,
// every completed level's reward, less every stored choice's price and every bought upgrade.
struct Ledger {
    double expected = 0;
    double values = 0;  // of the completed houses, before upgrades
};
// Rebuilds the balance from the save and the templates alone. Whatever the real balance holds
// beyond it came from vaults, so callers use it as a lower bound.
Ledger LedgerOf(std::map<std::string, Entry>& prefs, GameData& data) {
    Ledger l;
    l.expected = data.startingCoins;
    const int level = IntPref(prefs, "CURRENT_LEVEL", 1);
    // The current level is included because its choices may already be paid for although its
    // reward is still to come.
    for (int id = 1; id <= level; ++id) {
        auto prefab = data.HouseOfLevel(id);
        House* house = prefab && prefab->root ? prefab->root->GetComponent<House>() : nullptr;
        if (!house) continue;
        for (size_t f = 0; f < house->facades.size(); ++f) {
            Facade* facade = house->facades[f].get();
            for (size_t o = 0; facade && o < facade->customizableObjects.size(); ++o) {
                const std::string key =
                    std::to_string(id) + "_" + std::to_string(f) + "_" + std::to_string(o);
                // An object of the unfinished level that has no choice yet has no key and has cost
                // nothing.
                if (!prefs.count(key)) continue;
                auto list = facade->customizableObjects[o]->GetCustomizations();
                // at() throws on an index outside the list, so a bad save fails the test rather
                // than reading past the end.
                const auto& c = list.at(std::stoi(prefs[key].value));
                l.expected -= c->Price;
                // At level 2, a choice with price 120 and value 200 adds 80 for house 1 but takes
                // 120 for house 2.
                if (id < level) {
                    l.expected += c->Value;
                    l.values += c->Value;
                }
            }
        }
    }
    for (int spot = 0; spot < IntPref(prefs, "CITY_OCCUPIED_SPOTS", 0); ++spot) {
        std::string record = prefs["SPOT_" + std::to_string(spot) + "HOUSE"].value;
        // The upgrade is the text after the last comma. A missing record leaves an empty string,
        // on which stoi throws.
        const int u = std::stoi(record.substr(record.rfind(',') + 1));
        for (int n = 0; n <= u; ++n) l.expected -= 100 * spot + 10 * n + 10;
    }
    return l;
}

}  // namespace

TEST(EndToEndCity, TimeAwayIsCountedAtTheNextStartAndFillsTheVaults) {
    TempDir dir;
    ASSERT_EQ(Tinttown("--headless --autoplay --levels 1 --seed 3 --data-dir " + dir.path.string()).exitCode,
              0);
    // 600 seconds is twice the time a vault takes to fill, so the vault must end up exactly at its
    // limit.
    const std::string away = engine::LocalClock::Format(engine::LocalClock::Now() - 600);
    ASSERT_EQ(
        Tinttown("prefs set APPLICATION_QUIT_PAUSE_TIME text '" + away + "' --data-dir " + dir.path.string())
            .exitCode,
        0);

    // Without --autoplay there is no built-in player to empty the vault before the state is read.
    RunResult run =
        Tinttown("--headless --seconds 1.5 --data-dir " + dir.path.string(), dir.path / "log.txt");
    ASSERT_EQ(run.exitCode, 0);
    const std::string log = ReadFile(dir.path / "log.txt");
    // A second may pass between working out the time above and the program's start, so 601 is
    // accepted too.
    const bool counted = log.find("TotalSeconds: 600") != std::string::npos ||
                         log.find("TotalSeconds: 601") != std::string::npos;
    EXPECT_TRUE(counted) << log.substr(0, 2000);

    engine::LogCapture quiet;
    GameData data;
    auto prefs = PrefsList(dir.path);
    Ledger ledger = LedgerOf(prefs, data);
    const int u = std::stoi(prefs["SPOT_0HOUSE"].value.substr(prefs["SPOT_0HOUSE"].value.rfind(',') + 1));
    // A vault holds the house's value plus 50 per upgrade, cut to whole coins: 730.5 with u = 1
    // gives 830.
    const double full = std::trunc(ledger.values + 50 * (u + 1));
    // The record is compared as text, so the number goes through a float and ToText to get the
    // same digits.
    EXPECT_EQ(prefs["SPOT_0HOUSE"].value,
              "1,House_0_Low," + engine::ToText(static_cast<float>(full)) + "," + std::to_string(u))
        << "600 s away fill a vault that fills in 300 s";
    EXPECT_NE(prefs["APPLICATION_QUIT_PAUSE_TIME"].value, away) << "the quit rewrote it";
}

// All rounds share one data dir, so each run resumes from whatever the previous kill left behind.
TEST(EndToEndCity, AKilledRunKeepsEveryFinishedLevelsSpotAndReward) {
    TempDir dir;
    std::mt19937 rng(7);
    int longest = 900;  // ms; grows while a slow build (the sanitizers) makes no progress
    engine::LogCapture quiet;
    GameData data;
    int lastLevel = 1;
    // At least 14 rounds run; up to 40 are allowed while fewer than two levels are finished.
    for (int round = 0; round < 40 && (round < 14 || lastLevel <= 2); ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl(TINTTOWN_BIN, TINTTOWN_BIN, "--headless", "--autoplay", "--levels", "6", "--seed",
                  std::to_string(round + 1).c_str(), "--data-dir", dir.path.c_str(),
                  static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit ends the child without running the exit handlers
            // it inherited from the test process.
            _exit(127);
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(30, longest)(rng)));
        // SIGKILL cannot be caught, so the program gets no chance to save on its way out.
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the process is really gone, so that nothing writes to the store while it is
        // read below.
        waitpid(pid, &status, 0);

        auto prefs = PrefsList(dir.path);
        const int level = IntPref(prefs, "CURRENT_LEVEL", 1);
        // Holds for a new store (1 and 0) and after each level (2 and 1). A kill that saved only
        // one of the two numbers would break it.
        EXPECT_EQ(level, IntPref(prefs, "CITY_OCCUPIED_SPOTS", 0) + 1) << "round " << round;
        EXPECT_GE(level, lastLevel) << "no level is ever lost";
        // A round without progress doubles the longest wait: 900, 1800, 3600, 7200, then 8000 at
        // most.
        if (level == lastLevel) longest = std::min(longest * 2, 8000);
        lastLevel = level;
        const double coins = prefs.count("CONSUMABLE_coins_UNITS")
                                 ? std::stod(prefs["CONSUMABLE_coins_UNITS"].value)
                                 : data.startingCoins;
        // Only a shortfall is an error, since coins collected from vaults can push the balance
        // above the ledger.
        EXPECT_GE(coins - LedgerOf(prefs, data).expected, -0.01)
            << "round " << round << ": a reward or a payment is missing at level " << level;
    }
    EXPECT_GT(lastLevel, 2) << "the rounds got somewhere";
}

TEST(EndToEndCity, ARecordNamingAPathOutsideTheHousesIsSkipped) {
    TempDir dir;
    const std::string d = " --data-dir " + dir.path.string();
    ASSERT_EQ(Tinttown("prefs set CURRENT_LEVEL int 2" + d).exitCode, 0);
    ASSERT_EQ(Tinttown("prefs set CITY_OCCUPIED_SPOTS int 1" + d).exitCode, 0);
    ASSERT_EQ(Tinttown("prefs set CONSUMABLE_coins_UNITS float 5000" + d).exitCode, 0);  // level 1's reward
    // The record has the usual four fields; only its house name is out of place.
    ASSERT_EQ(Tinttown("prefs set SPOT_0HOUSE text 1,../../etc/passwd,0,-1" + d).exitCode, 0);
    RunResult run = Tinttown("--headless --autoplay --levels 1 --seconds 300" + d, dir.path / "log.txt");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::string log = ReadFile(dir.path / "log.txt");
    EXPECT_NE(log.find("spot 0 (SPOT_0HOUSE) holds no house record"), std::string::npos)
        << log.substr(0, 2000);
    auto prefs = PrefsList(dir.path);
    EXPECT_EQ(prefs["SPOT_0HOUSE"].value, "1,../../etc/passwd,0,-1") << "left as it was";
    EXPECT_EQ(prefs["CURRENT_LEVEL"].value, "3");
    // The skipped spot still counts as occupied, so level 2's house goes to spot 1. The first 14
    // characters cover the id and template and leave vault and upgrade open.
    EXPECT_EQ(prefs["SPOT_1HOUSE"].value.substr(0, 14), "2,House_1_Low,");
}
