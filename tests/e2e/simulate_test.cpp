// tinttown simulate: the economy table is a function of its seed, each profile plays its own
// way, the CSV holds the same rows, and wrong arguments are refused with a reason.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"

using namespace e2e;

namespace {
// The exit code is checked with EXPECT because a fatal assertion cannot be used in a function that
// returns a value; the output comes back even when the code is wrong. Stderr is dropped, so tests
// that need the reason call Tinttown themselves.
std::string Simulate(const std::string& args, int expectedExit = 0) {
    RunResult r = Tinttown("simulate " + args);
    EXPECT_EQ(r.exitCode, expectedExit) << args << "\n" << r.out;
    return r.out;
}

// The rows of one profile's table (its header lines left out).
std::string Rows(const std::string& table) {
    // The title names the profile, so two whole tables would differ even if their numbers were the
    // same. Dropping each line with "profile" or "level" in it leaves the numbers to compare.
    std::istringstream in(table);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find("profile") == std::string::npos && line.find("level") == std::string::npos)
            out += line + "\n";
    return out;
}
}  // namespace

TEST(Simulate, TheSameSeedPrintsTheSameTableAndProfilesDiffer) {
    const std::string all = Simulate("--levels 3 --seed 4");
    EXPECT_EQ(Simulate("--levels 3 --seed 4"), all);
    for (const char* p : {"passer", "collector", "upgrader", "night"})
        EXPECT_NE(all.find(std::string("profile ") + p + ", seed 4, 3 levels"), std::string::npos) << all;

    const std::string passer = Simulate("--levels 3 --seed 4 --profile passer");
    const std::string upgrader = Simulate("--levels 3 --seed 4 --profile upgrader");
    const std::string night = Simulate("--levels 3 --seed 4 --profile night");
    // An exact substring match, so column widths and spacing must not depend on which other
    // profiles are printed.
    EXPECT_NE(all.find(passer), std::string::npos);  // one profile alone prints its part of the whole
    EXPECT_NE(Rows(passer), Rows(upgrader));
    EXPECT_NE(Rows(passer), Rows(night));
    EXPECT_EQ(std::count(passer.begin(), passer.end(), '\n'), 5) << passer;  // title, header, 3 levels
}

TEST(Simulate, TheCsvFileHoldsEveryRowWithItsProfile) {
    TempDir dir;
    const fs::path csv = dir.path / "economy.csv";
    const std::string table = Simulate("--levels 2 --seed 4 --profile collector --csv " + csv.string());
    std::ifstream in(csv);
    std::string header, first, second, extra;
    std::getline(in, header);
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_FALSE(std::getline(in, extra));
    EXPECT_EQ(
        header,
        "profile,level,game_time_s,coins_before,spent,reward,collected,upgrades,coins_after,income_per_min,"
        "waiting_s,longest_wait_s,dearest_path,share_at_dearest");
    EXPECT_EQ(first.rfind("collector,1,", 0), 0u) << first;
    EXPECT_EQ(second.rfind("collector,2,", 0), 0u) << second;
    // The table's last row, cell for cell.
    std::istringstream cells(second.substr(std::string("collector,").size()));
    std::string cell;
    const std::string rows = Rows(table);
    const std::string lastRow = rows.substr(rows.rfind('\n', rows.size() - 2) + 1);
    while (std::getline(cells, cell, ',')) EXPECT_NE(lastRow.find(" " + cell), std::string::npos) << cell;
}

TEST(Simulate, EachProfilePlaysTheStreetItsOwnWay) {
    TempDir dir;
    const fs::path csv = dir.path / "all.csv";
    Simulate("--levels 2 --seed 4 --csv " + csv.string());
    // profile -> level -> the row's cells by column name
    std::map<std::string, std::map<int, std::map<std::string, double>>> rows;
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> columns;
    for (std::istringstream h(line); std::getline(h, line, ',');) columns.push_back(line);
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string profile, cell;
        std::getline(cells, profile, ',');
        std::map<std::string, double> row;
        // Starts at 1 because the profile, column 0, has already been read. A row with more cells
        // than the header, or a cell that is not a number, throws and fails the test.
        for (size_t i = 1; std::getline(cells, cell, ','); ++i) row[columns.at(i)] = std::stod(cell);
        rows[profile][static_cast<int>(row["level"])] = row;
    }
    // Fatal, because looking up a missing profile in the map would add an empty one, and the loop
    // over its levels would then pass without checking anything. A missing column likewise reads
    // as 0.
    ASSERT_EQ(rows.size(), 4u);
    for (auto& [level, row] : rows["passer"]) {
        EXPECT_EQ(row["collected"], 0) << level;
        EXPECT_EQ(row["upgrades"], 0) << level;
    }
    EXPECT_EQ(rows["collector"][2]["upgrades"], 0);
    EXPECT_GT(rows["upgrader"][2]["upgrades"], 0);
    // Back after the night, the first house's vault is full: at least its value, the level-1 reward.
    EXPECT_GE(rows["night"][2]["collected"], rows["night"][1]["reward"]);
    // The counterpart of the night check: without the night's wait, the collector gets less than
    // that one full vault.
    EXPECT_LT(rows["collector"][2]["collected"], rows["collector"][1]["reward"]);
    // Each row has to balance by itself. For example, 100 coins before, 40 spent, a reward of 150,
    // 10 collected and no upgrades must leave 220. The comparison allows for float rounding.
    for (auto& [profile, levels] : rows)
        for (auto& [level, r] : levels)
            EXPECT_FLOAT_EQ(r["coins_after"],
                            r["coins_before"] - r["spent"] + r["reward"] + r["collected"] - r["upgrades"])
                << profile << " level " << level;
}

// Back after a night away the player collects every lot of the street, not only the lot in view:
// three full vaults hold at least the three houses' values, their levels' rewards.
TEST(Simulate, TheNightPlayerCollectsEveryLotOfTheStreet) {
    TempDir dir;
    const fs::path csv = dir.path / "night.csv";
    Simulate("--levels 4 --seed 4 --profile night --csv " + csv.string());
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<double>> rows;  // level, ..., as the CSV's columns after the profile
    while (std::getline(in, line)) {
        std::istringstream cells(line.substr(line.find(',') + 1));
        std::vector<double> row;
        for (std::string cell; std::getline(cells, cell, ',');) row.push_back(std::stod(cell));
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 4u);
    const size_t reward = 4, collected = 5;  // after level, game time, coins before, spent
    const double street = rows[0][reward] + rows[1][reward] + rows[2][reward];
    EXPECT_GE(rows[3][collected], street - 3) << "one vault of three collected";
}

TEST(Simulate, WrongArgumentsAreRefusedWithTheReason) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"", "simulate needs --levels N"},
        {"--levels 0", "--levels needs a whole number of at least 1"},
        {"--levels 2 --profile miser", "simulate: no profile miser (passer, collector, upgrader or night)"},
        {"--levels 2 --seed x", "--seed needs a whole number"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const fs::path err = dir.path / "err.txt";
        RunResult r = Tinttown(std::string("simulate ") + c.args, err);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        std::ifstream in(err);
        // Only the first line of stderr is searched, so the reason has to come before any other
        // text the program prints.
        std::string first;
        std::getline(in, first);
        EXPECT_NE(first.find(c.says), std::string::npos) << c.args << ": " << first;
    }
    const fs::path err = dir.path / "err.txt";
    RunResult r = Tinttown(
        "simulate --levels 1 --profile passer --csv " + (dir.path / "no/such/dir/x.csv").string(), err);
    // The arguments are well formed here and the failure comes from the missing directories, so
    // the exit code is 1, not the 2 of a wrong argument.
    EXPECT_EQ(r.exitCode, 1);
    std::ifstream in(err);
    std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(said.find("simulate: cannot write the CSV file"), std::string::npos) << said;
}
