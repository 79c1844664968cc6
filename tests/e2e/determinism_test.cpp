// Headless runs are a function of their seed and steps: two runs with the same arguments play
// the same timeline frame for frame, so they print the same level lines (game times included)
// and save the same state. Only the quit time, a wall-clock date, may differ.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"

using namespace e2e;

namespace {
std::vector<std::string> Lines(const std::string& text, bool (*keep)(const std::string&)) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (keep(line)) out.push_back(line);
    return out;
}

bool IsLevelLine(const std::string& line) {
    return line.rfind("level ", 0) == 0;
}
bool IsNotQuitTime(const std::string& line) {
    return line.rfind("APPLICATION_QUIT_PAUSE_TIME\t", 0) != 0;
}

struct Outcome {
    std::vector<std::string> levelLines, prefs;
};

Outcome PlayThreeLevels(int seed) {
    TempDir dir;
    Outcome o;
    RunResult run = Tinttown("--headless --autoplay --levels 3 --seed " + std::to_string(seed) +
                             " --data-dir " + dir.path.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    o.levelLines = Lines(run.out, IsLevelLine);
    o.prefs = Lines(Tinttown("prefs list --data-dir " + dir.path.string()).out, IsNotQuitTime);
    return o;
}
}  // namespace

TEST(Determinism, TwoHeadlessRunsWithTheSameSeedPlayTheSameTimeline) {
    for (int seed : {4, 11}) {
        Outcome first = PlayThreeLevels(seed);
        Outcome second = PlayThreeLevels(seed);
        ASSERT_EQ(first.levelLines.size(), 3u) << "seed " << seed;
        EXPECT_EQ(first.levelLines, second.levelLines) << "seed " << seed;
        EXPECT_FALSE(first.prefs.empty()) << "seed " << seed;
        EXPECT_EQ(first.prefs, second.prefs) << "seed " << seed;
    }
}
