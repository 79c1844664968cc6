// What a choice is worth, on the shipped main scene: each slot shows the choice's value beside its
// price, and the facade strip shows what the house is worth so far as choices are bought.
#include <gtest/gtest.h>

#include "game/makeover/facade_progress_strip.h"
#include "platform/core/number_text.h"
#include "tests/game/makeover/makeover_world.h"

namespace {

using makeovertest::World;

TEST(ValueLabels, SlotsShowValueBesidePriceAndTheStripAddsUpWhatWasBought) {
    World w(std::string(TINTTOWN_RESOURCES_DIR));
    ASSERT_TRUE(w.StartPainting());
    w.SetCoins(100000);
    EXPECT_EQ(w.TextOf("strip_value"), "0");
    int worth = 0;
    for (int bought = 0; bought < 3; ++bought) {
        ASSERT_TRUE(w.Until([&] { return w.Painting(); }));
        const auto choices = w.selected()->GetCustomizations();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w.TextOf("price" + std::to_string(i)), engine::ToText(choices[i]->Price));
            EXPECT_EQ(w.TextOf("value" + std::to_string(i)), engine::ToText(choices[i]->Value));
        }
        const int slot = bought % 4;
        w.TapSlot(slot);
        w.Press("BuyButton");
        worth += choices[slot]->Value;
        EXPECT_EQ(w.TextOf("strip_value"), engine::ToText(worth)) << "after purchase " << bought;
    }
}

}  // namespace
