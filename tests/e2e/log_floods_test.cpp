// A tree without the coins consumable: the lines saying so come from the operations that need
// it, not from every frame of the built-in player (which asked for the balance each frame).
#include "tests/e2e/damaged_tree.h"

TEST(LogFloods, AMissingCoinsConsumableIsNotSaidEveryFrame) {
    e2e::Tree t;
    fs::remove(t.res / "Consumables/Coins.json");
    const fs::path err = t.dir.path / "err.txt";
    e2e::Tinttown("--headless --autoplay --seconds 6 --seed 3 --resources " + t.res.string() +
                      " --data-dir " + (t.dir.path / "data").string(),
                  err);
    const std::string log = e2e::ReadFile(err);
    int lines = 0;
    for (size_t at = log.find("There's no consumable with the given id"); at != std::string::npos;
         at = log.find("There's no consumable with the given id", at + 1))
        ++lines;
    // 360 frames ran; the player taps a few times in them.
    EXPECT_LT(lines, 30) << log.substr(0, 2000);
    EXPECT_NE(log.find("Consumables/Coins"), std::string::npos) << "the missing file is named";
}
