// Long games with the built-in player: it must be able to go on level after level, which the
// soak runs (hundreds of levels under the sanitizers) rely on.
#include <gtest/gtest.h>

#include "e2e_support.h"

using namespace e2e;

// Upgrades grow dearer with every spot (100 more each) while a house's reward stays about the
// same; a player who spends everything on them is left unable to paint the next house, and once a
// level has started the street is out of reach until it is done.
TEST(EndToEndLongPlay, TheBuiltInPlayerKeepsCoinsForTheNextHouseAndPlaysOn) {
    TempDir dir;
    RunResult run =
        Tinttown("--headless --autoplay --levels 20 --seed 11 --seconds 3000 --data-dir " + dir.path.string(),
                 dir.path / "stderr.txt");
    EXPECT_EQ(run.exitCode, 0) << run.out.substr(run.out.size() > 400 ? run.out.size() - 400 : 0);
    EXPECT_NE(run.out.find("level 20 complete"), std::string::npos);
}
