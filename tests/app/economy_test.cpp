// The shape of the shipped economy as players meet it: the simulation of `tinttown simulate`
// (run in this process, on the built resources) plays fifty levels under every profile, each
// wanting the dearest choice of every object, on each of the seeds 1 to 10, and every target of
// docs/ECONOMY.md is one check on its rows. The targets read from the data alone (upgrade
// paybacks, the price curve) are in tests/game/makeover/economy_test.cpp.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/simulate.h"

namespace {
namespace fs = std::filesystem;

constexpr int kLevels = 50;

struct Row {
    int level = 0;
    double coinsBefore = 0, spent = 0, reward = 0, collected = 0, waiting = 0, longestWait = 0,
           dearestPath = 0, atDearest = 0;
};
using Rows = std::map<std::string, std::vector<Row>>;  // by profile, in level order

// Every profile's rows of one seed, read from the CSV by column name.
Rows Simulate(int seed) {
    std::string dir = (fs::temp_directory_path() / "tinttown-economy-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        ADD_FAILURE() << "no temporary dir";
        return {};
    }
    tinttown_app::Options o;
    o.levels = kLevels;
    o.seed = static_cast<uint32_t>(seed);
    o.resources = TINTTOWN_RESOURCES_DIR;
    o.csv = (fs::path(dir) / "economy.csv").string();
    std::ostringstream out, err;
    EXPECT_EQ(tinttown_app::RunSimulate(o, "tinttown", out, err), 0)
        << "seed " << seed << ": a profile did not finish its levels\n"
        << err.str();
    std::ifstream in(o.csv);
    std::string line;
    std::getline(in, line);
    std::map<std::string, size_t> column;
    {
        std::istringstream header(line);
        size_t i = 0;
        for (std::string name; std::getline(header, name, ',');) column[name] = i++;
    }
    Rows rows;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::istringstream s(line);
        for (std::string c; std::getline(s, c, ',');) cells.push_back(c);
        auto at = [&](const char* name) { return std::stod(cells.at(column.at(name))); };
        Row row;
        row.level = static_cast<int>(at("level"));
        row.coinsBefore = at("coins_before");
        row.spent = at("spent");
        row.reward = at("reward");
        row.collected = at("collected");
        row.waiting = at("waiting_s");
        row.longestWait = at("longest_wait_s");
        row.dearestPath = at("dearest_path");
        row.atDearest = at("share_at_dearest");
        rows[cells.at(0)].push_back(row);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rows;
}

class EconomyOnSeed : public ::testing::TestWithParam<int> {};

TEST_P(EconomyOnSeed, MeetsEveryTarget) {
    const int seed = GetParam();
    const Rows rows = Simulate(seed);
    for (const char* p : {"passer", "collector", "upgrader", "night"})
        ASSERT_EQ(rows.count(p) ? rows.at(p).size() : 0u, size_t(kLevels)) << p << " on seed " << seed;
    const auto& passer = rows.at("passer");
    const auto& collector = rows.at("collector");
    const auto& night = rows.at("night");

    // Levels 1 to 3: nobody who paints with the coins in hand waits, even for the dearest of all.
    // (The upgrader spends on the street first, so it is held to the balance target only.)
    for (const char* p : {"passer", "collector", "night"})
        for (int level = 1; level <= 3; ++level)
            EXPECT_EQ(rows.at(p)[size_t(level - 1)].waiting, 0) << p << " waits at level " << level;

    // From level 4 the reward alone pays for the dearest choice on at most half the objects, and
    // the free choices finish the level (the passer completes all fifty, with a reward each).
    for (const Row& r : passer) {
        if (r.level >= 4) {
            EXPECT_LE(r.atDearest, 0.5) << "passer affords the best looks at level " << r.level;
        }
        EXPECT_GT(r.reward, 0) << "passer at level " << r.level;
    }

    // The collector who plays on waits a little, never long: over levels 2 to 25 one to ten
    // minutes in all, and no single wait over 90 s.
    // (It waits for the look it wants rather than settle: every object at its dearest.)
    double total = 0;
    for (const Row& r : collector) {
        EXPECT_EQ(r.atDearest, 1) << "collector settled for less at level " << r.level;
        EXPECT_EQ(r.spent, r.dearestPath) << "collector's spending at level " << r.level;
        if (r.level < 2 || r.level > 25) continue;
        total += r.waiting;
        EXPECT_LE(r.longestWait, 90.0) << "collector's longest wait at level " << r.level;
    }
    EXPECT_GE(total, 60.0) << "the collector hardly waits: the street is not needed";
    EXPECT_LE(total, 600.0) << "the collector waits too long";

    // Back after every night, the player never waits and collects the whole street: every vault
    // is full, so at least the values of the houses before (their rewards; a coin of rounding each).
    double street = 0;
    for (const Row& r : night) {
        EXPECT_EQ(r.waiting, 0) << "night player waits at level " << r.level;
        if (r.level >= 2) {
            EXPECT_GE(r.collected, street - (r.level - 1)) << "night player at level " << r.level;
        }
        street += r.reward;
    }

    // The balance does not balloon: from level 5 to 50 it starts every level under three times
    // that level's dearest path (the night player's full vaults are its reward, not held to it).
    for (const char* p : {"passer", "collector", "upgrader"})
        for (const Row& r : rows.at(p))
            if (r.level >= 5) {
                EXPECT_LT(r.coinsBefore, 3 * r.dearestPath) << p << " at level " << r.level;
            }

    // Later levels cost more: level 50's dearest path is at least five times level 1's.
    EXPECT_GE(passer.back().dearestPath, 5 * passer.front().dearestPath);
}

INSTANTIATE_TEST_SUITE_P(SeedsOneToTen, EconomyOnSeed, ::testing::Range(1, 11));

}  // namespace
