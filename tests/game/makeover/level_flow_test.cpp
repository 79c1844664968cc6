// The level flow on the main-scene fixture with the two-facade House_0 (Front: Door, Wall,
// Window; Side: Roof, Gable; every object offers Red 150/40, Blue 151/25, Green 50/10 as
// price/value): first run, template choice, slot taps, purchases and their saved keys, analytics,
// and the timelines of a facade change and of a level's end.
#include <gtest/gtest.h>

#include "game/ambient/rotator.h"
#include "game/camera/main_camera_controller.h"
#include "makeover_world.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"

namespace makeovertest {
namespace {

bool HasEvent(const World& w, const std::string& name, int level) {
    for (auto& e : w.analytics->Events())
        if (e.name == name && e.level == level) return true;
    return false;
}

std::vector<std::string> Bought(const World& w) {
    std::vector<std::string> out;
    for (auto& e : w.analytics->Events())
        if (e.name == "customization_bought")
            for (auto& [k, v] : e.params) out.push_back(k + "=" + v);
    return out;
}

TEST(LevelFlowFirstRun, Level1House0AndTheHintFromTheSpawnToTheFirstTap) {
    World w;
    engine::LogCapture cap;
    ASSERT_TRUE(w.LoadMain()) << ::testing::PrintToString(w.loadErrors);
    w.Frame();
    EXPECT_EQ(w.TextOf("LevelText"), "LEVEL 1");
    ASSERT_TRUE(w.Until([&] { return w.house() != nullptr; }, 1));
    EXPECT_EQ(w.house()->gameObject().name(), "House_0(Clone)");
    EXPECT_EQ(w.house()->GetName(), "House_0");
    EXPECT_EQ(w.house()->transform().parent(), &w.Find("HouseHolder")->transform());
    EXPECT_EQ(w.house()->GetID(), 1);
    EXPECT_TRUE(HasEvent(w, "level_start", 1));
    EXPECT_TRUE(cap.Contains("<color=yellow> LogEvent LevelStarted: 1</color>"));

    const float created = engine::Time::time();
    EXPECT_FALSE(w.Visible("Tutorial"));
    ASSERT_TRUE(w.Until([&] { return w.Visible("Tutorial"); }, 3));
    EXPECT_NEAR(engine::Time::time() - created, 1.35f, 2 * kStep) << "shown when the spawn animation ends";
    EXPECT_EQ(w.StoredInt("TUTORIAL_SHOWN"), 1);
    EXPECT_EQ(w.Find("HouseBase")->transform().parent(), &w.house()->transform());

    ASSERT_TRUE(w.Until([&] { return w.Painting(); }, 1));
    EXPECT_EQ(w.selected()->GetDisplayName(), "Door");
    EXPECT_EQ(w.TextOf("ObjectName"), "Door");
    EXPECT_EQ(w.TextOf("Price0"), "150");
    EXPECT_EQ(w.TextOf("Price1"), "151");
    EXPECT_EQ(w.Get<engine::Image>("Slot2")->color, engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(w.Find("DoorOutline")->activeSelf());
    EXPECT_FALSE(w.Visible("Buy"));

    w.TapSlot(0);
    EXPECT_FALSE(w.Visible("Tutorial"));
    EXPECT_TRUE(w.Visible("Buy"));
    EXPECT_EQ(w.TextOf("BuyPrice"), "150");
}

TEST(LevelFlowFirstRun, HintIsShownOncePerInstallation) {
    World w;
    w.store->SetInt("TUTORIAL_SHOWN", 1);
    ASSERT_TRUE(w.StartPainting());
    EXPECT_FALSE(w.Visible("Tutorial"));
}

// Returning to the paint view while the first template still loads must not load a second house.
TEST(LevelFlowLoading, PaintViewShownDuringTheLoadLoadsOneHouse) {
    World w;
    ASSERT_TRUE(w.LoadMain());
    w.e.RunFrame(kStep);  // Start: the load is requested
    ASSERT_EQ(w.house(), nullptr);
    w.Get<MainCameraController>("MainCamera")->OnPaintViewShow.Invoke();
    ASSERT_TRUE(w.Until([&] { return w.Painting(); }));
    w.For(1);
    EXPECT_EQ(w.e.scene().FindObjectsOfType<House>().size(), 1u);
}

struct TemplateCase {
    int level;
    int housesCount;
    const char* name;
};

TEST(LevelFlowTemplates, NameRepeatsEveryHousesCountLevels) {
    World w;
    ASSERT_TRUE(w.LoadMain());
    for (TemplateCase c : {TemplateCase{1, 5, "House_0"},
                           {5, 5, "House_4"},
                           {6, 5, "House_0"},
                           {7, 5, "House_1"},
                           {3, 1, "House_0"},
                           {0, 5, "House_4"}}) {
        w.level()->housesCount = c.housesCount;
        EXPECT_EQ(w.level()->HouseTemplateName(c.level), c.name) << c.level << " of " << c.housesCount;
    }
    engine::LogCapture cap;
    w.level()->housesCount = 0;
    EXPECT_EQ(w.level()->HouseTemplateName(3), "") << "no division by zero";
    EXPECT_EQ(cap.ErrorCount(), 1);
}

TEST(LevelFlowTemplates, Level7Of5LoadsHouse1AndKeysItsChoicesByHouseId7) {
    World w;
    w.store->SetInt("CURRENT_LEVEL", 7);
    w.store->SetInt("7_0_0", 2);
    w.store->SetInt("1_0_0", 1);  // another house's key must not be read
    ASSERT_TRUE(w.LoadMain());
    w.level()->housesCount = 5;
    ASSERT_TRUE(w.Until([&] { return w.Painting(); }));
    EXPECT_EQ(w.house()->GetName(), "House_1");
    EXPECT_EQ(w.house()->GetID(), 7);
    EXPECT_EQ(w.Object("Door")->GetCurrentCustomizationIndex(), 2);
    EXPECT_EQ(w.selected()->GetDisplayName(), "Porch");

    w.SetCoins(500);
    w.Choose(1);
    EXPECT_EQ(w.StoredInt("7_0_1"), 1);
    EXPECT_EQ(Bought(w), std::vector<std::string>{"customization=7_2_2"});
}

TEST(LevelFlowSlots, TappingTheChosenSlotAgainPlaysNoSoundAndStartsNoPreview) {
    World w;
    ASSERT_TRUE(w.StartPainting());
    auto* sounds = engine::UiSoundPlayer::Instance();
    const int before = sounds->playCount();
    engine::LogCapture cap;
    w.TapSlot(2);
    const float tapped = engine::Time::time();
    w.For(0.1);
    w.TapSlot(2);
    EXPECT_EQ(sounds->playCount(), before + 1);
    EXPECT_FLOAT_EQ(sounds->lastVolume(), 0.2f);
    // A second preview would ask the skinner for the color it shows already.
    EXPECT_EQ(cap.Count("No need to load the skin again."), 0);
    EXPECT_EQ(w.level()->GetSelectedCustomizationIndex(), 2);
    EXPECT_EQ(w.Get<engine::Image>("Frame2")->sprite, w.level()->selectedFrameSprite);
    // One preview: the skin change ends one frame plus 0.25 s after the first tap, not the second.
    auto* animator = w.Get<engine::Animator>("Door");
    ASSERT_TRUE(w.Until([&] { return animator->currentStateName() == "Idle"; }, 1));
    EXPECT_LE(engine::Time::time(), tapped + 0.25f + 3 * kStep);
}

struct PurchaseCase {
    int slot;
    bool bought;
    float coinsAfter;
};

TEST(LevelFlowPurchase, With150CoinsAPriceOf150IsBoughtAnd151IsNot) {
    for (PurchaseCase c : {PurchaseCase{0, true, 0}, {1, false, 150}}) {
        SCOPED_TRACE(c.slot);
        World w;
        ASSERT_TRUE(w.StartPainting());
        w.SetCoins(150);
        w.TapSlot(c.slot);
        w.Buy();
        EXPECT_FLOAT_EQ(w.Coins(), c.coinsAfter);
        EXPECT_EQ(w.Visible("OutOfCoins"), !c.bought);
        EXPECT_EQ(w.StoredInt("1_0_0"), c.bought ? c.slot : -99);
        EXPECT_EQ(Bought(w).size(), c.bought ? 1u : 0u);
        EXPECT_EQ(w.Visible("Buy"), !c.bought);
        EXPECT_EQ(w.Object("Door")->IsCustomized(), c.bought);
        EXPECT_EQ(w.selected()->GetDisplayName(), c.bought ? "Wall" : "Door");
        EXPECT_EQ(w.level()->GetSelectedCustomizationIndex(), c.bought ? -1 : c.slot);
        // The purchase writes the one object's choice, besides the balance, the hint flag, the
        // quit time the running game keeps and the house the level started on.
        std::vector<std::string> keys;
        for (auto& entry : w.store->List()) keys.push_back(entry.key);
        std::vector<std::string> expected = {"APPLICATION_QUIT_PAUSE_TIME", "CONSUMABLE_coins_UNITS",
                                             "LEVEL_1_HOUSE", "TUTORIAL_SHOWN"};
        if (c.bought) expected.insert(expected.begin(), "1_0_0");
        EXPECT_EQ(keys, expected);
    }
}

TEST(LevelFlowPurchase, ParameterNamesLevelObjectAndSlotFromOne) {
    World w;
    w.store->SetInt("CURRENT_LEVEL", 12);
    w.store->SetInt("12_0_0", 0);
    w.store->SetInt("12_0_1", 0);
    ASSERT_TRUE(w.StartPainting());
    EXPECT_EQ(w.level()->GetSelectedObjectIndex(), 2);
    w.SetCoins(1000);
    engine::LogCapture cap;
    w.Choose(0);
    EXPECT_EQ(Bought(w), std::vector<std::string>{"customization=12_3_1"});
    EXPECT_TRUE(cap.Contains("<color=yellow> LogEvent customization_bough: customization:12_3_1</color>"));
    EXPECT_EQ(w.StoredInt("12_0_2"), 0);
    EXPECT_FLOAT_EQ(w.Coins(), 850);
}

TEST(LevelFlowShortcuts, SpaceBuysTheThirdChoiceAndOneAdds1000Coins) {
    World w;
    ASSERT_TRUE(w.StartPainting());
    w.SetCoins(50);
    engine::InputFeed::TapKey(engine::KeyCode::Space);
    w.Frame();
    EXPECT_EQ(w.StoredInt("1_0_0"), 2);
    EXPECT_FLOAT_EQ(w.Coins(), 0);
    engine::InputFeed::TapKey(engine::KeyCode::Alpha1);
    w.Frame();
    EXPECT_FLOAT_EQ(w.Coins(), 1000);
}

// Between facades the last bought object stays selected: Space must not buy it again, which
// would write its choice under the next facade's key.
TEST(LevelFlowShortcuts, SpaceDuringTheTurnBuysNothing) {
    World w;
    w.store->SetInt("1_0_0", 0);
    w.store->SetInt("1_0_1", 0);
    ASSERT_TRUE(w.StartPainting());
    w.SetCoins(1000);
    w.Choose(0);  // the window: facade 0 complete, the house turns
    engine::InputFeed::TapKey(engine::KeyCode::Space);
    w.Frame();
    EXPECT_FLOAT_EQ(w.Coins(), 850);
    EXPECT_EQ(w.StoredInt("1_1_2"), -99);
    EXPECT_EQ(w.StoredInt("1_0_2"), 0);
}

}  // namespace
}  // namespace makeovertest
