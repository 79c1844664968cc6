// The game's feedback around a purchase, on the shipped main scene: coins fly to the bought object
// while the bar's number has already dropped, the progress strip ticks the object off and names
// the facade, and the level-complete screen shows what the house earned.
#include <gtest/gtest.h>

#include "casual_kit/consumables/consumable_animator.h"
#include "casual_kit/consumables/purchase_feedback.h"
#include "game/city/city_house.h"
#include "game/city/city_manager.h"
#include "game/makeover/facade_progress_strip.h"
#include "game/makeover/level_complete_reward.h"
#include "platform/core/number_text.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "tests/game/makeover/makeover_world.h"

using makeovertest::World;
using Tick = FacadeProgressStrip::Tick;

namespace {

const std::string kResources = std::string(TINTTOWN_RESOURCES_DIR);

struct ShippedWorld : World {
    ShippedWorld() : World(kResources) {}
    ZCasualGameKit::PurchaseFeedback* feedback() const {
        return Get<ZCasualGameKit::PurchaseFeedback>("PurchaseFeedback");
    }
    FacadeProgressStrip* strip() const { return Get<FacadeProgressStrip>("ProgressStrip"); }
    ZCasualGameKit::Consumable& coins() const { return coinsManager()->consumables.front(); }
    // Plays with plenty of coins until an object waits for its choice.
    bool Start() {
        if (!StartPainting()) return false;
        SetCoins(100000);
        coinsManager()->SetConsumableUnits("coins", 100000, false);
        return true;
    }
    // The shipped scene's buy button.
    void Choose(int slot) {
        TapSlot(slot);
        Press("BuyButton");
    }
    // Buys slot 0 of the waiting object; false when no object waits.
    bool BuyOne() {
        if (!Until([this] { return Painting(); })) return false;
        Choose(0);
        return true;
    }
    // Buys every object of the house; false when one does not wait or the house never completes.
    bool BuyUntilComplete(House* house) {
        for (int bought = 0; house && !house->IsCustomized(); ++bought)
            if (bought >= 64 || !BuyOne()) return false;
        return house != nullptr;
    }
};

}  // namespace

TEST(PurchaseFeedbackFlow, APurchaseFliesCoinsToTheObjectWhileTheBarDropsAtOnce) {
    ShippedWorld w;
    ASSERT_TRUE(w.Start());
    ASSERT_NE(w.feedback(), nullptr);
    CustomizableObject* bought = w.selected();
    // A choice that costs something (the free plain one floats no amount).
    int chosen = 0;
    while (chosen + 1 < static_cast<int>(bought->GetCustomizations().size()) &&
           bought->GetCustomizations()[chosen]->Price <= 0)
        ++chosen;
    const int price = bought->GetCustomizations()[chosen]->Price;
    ASSERT_GT(price, 0);
    const auto& burst = w.coins().Animator->increaseAnimation();
    const size_t burstTaken = w.coins().AnimationUnitsPool.TakenUnits().size();

    w.Choose(chosen);
    EXPECT_EQ(w.feedback()->PlaysStarted(), 1);
    EXPECT_FALSE(w.feedback()->FlyingCoins().empty());
    ASSERT_EQ(w.feedback()->FloatingTexts().size(), 1u);
    EXPECT_EQ(w.feedback()->FloatingTexts()[0]->text, "-" + engine::ToText(price));
    EXPECT_FLOAT_EQ(w.Coins(), 100000.f - price);
    EXPECT_EQ(w.TextOf("coin_amount"), engine::ToText(100000.f - price));  // no count-down
    // The gain burst's icons and pulse were not borrowed.
    EXPECT_EQ(w.coins().AnimationUnitsPool.TakenUnits().size(), burstTaken);
    EXPECT_FALSE(burst.IsUnitAnimationPlaying());
    EXPECT_FALSE(burst.IsBarPulseAnimationPlaying());

    w.For(1.5);
    EXPECT_FALSE(w.feedback()->IsPlaying());
    EXPECT_TRUE(w.feedback()->FlyingCoins().empty());
    EXPECT_EQ(bought->transform().localScale, engine::Vec3(1));
}

TEST(PurchaseFeedbackFlow, TheStripTicksObjectsOffAndNamesTheFacade) {
    ShippedWorld w;
    ASSERT_TRUE(w.Start());
    FacadeProgressStrip* strip = w.strip();
    ASSERT_NE(strip, nullptr);
    House* house = w.house();
    const int facades = house->FacadeCount();
    ASSERT_GE(facades, 2);
    const int objects = house->GetFacade(0)->ObjectCount();
    EXPECT_EQ(w.TextOf("strip_label"), "Facade 1 of " + engine::ToText(facades));
    EXPECT_TRUE(w.Find("StripContent")->activeSelf());
    ASSERT_EQ(strip->ShownTicks(), objects);
    EXPECT_EQ(strip->TickAt(0), Tick::Current);
    for (int i = 1; i < objects; ++i) EXPECT_EQ(strip->TickAt(i), Tick::Open) << i;

    ASSERT_TRUE(w.BuyOne());
    w.Frame();
    EXPECT_EQ(strip->TickAt(0), Tick::Done);
    if (objects > 1) {
        EXPECT_EQ(strip->TickAt(1), Tick::Current);
    }

    for (int i = 1; i < objects; ++i) ASSERT_TRUE(w.BuyOne());
    w.Frame();
    for (int i = 0; i < objects; ++i) EXPECT_EQ(strip->TickAt(i), Tick::Done) << i;
    ASSERT_TRUE(w.Until([&] { return w.Painting(); }));
    EXPECT_EQ(w.TextOf("strip_label"), "Facade 2 of " + engine::ToText(facades));
    EXPECT_EQ(strip->ShownTicks(), house->GetFacade(1)->ObjectCount());
    EXPECT_EQ(strip->TickAt(0), Tick::Current);
}

TEST(PurchaseFeedbackFlow, TheLevelCompleteScreenShowsTheEarnedAmountWithConfetti) {
    ShippedWorld w;
    ASSERT_TRUE(w.Start());
    House* house = w.house();
    ASSERT_TRUE(w.BuyUntilComplete(house));
    const float value = house->GetHouseValue();
    ASSERT_GT(value, 0.f);
    EXPECT_EQ(w.TextOf("lc_earned"), "+" + engine::ToText(value));
    auto* confetti = w.Get<engine::ParticleSystem>("Confetti0");
    ASSERT_NE(confetti, nullptr);
    EXPECT_FALSE(confetti->isPlaying());  // not before the screen
    ASSERT_TRUE(w.Until([&] { return w.Visible("LevelComplete"); }, 5));
    w.Frame();
    EXPECT_TRUE(confetti->isPlaying());
    EXPECT_EQ(w.TextOf("lc_earned"), "+" + engine::ToText(value));
}

// After the level-complete screen the street is the next thing shown, and the house is still
// rising on its lot when the camera gets there.
TEST(PurchaseFeedbackFlow, ContinuingShowsTheStreetWithTheNewHouseRisingOnItsLot) {
    ShippedWorld w;
    ASSERT_TRUE(w.Start());
    House* house = w.house();
    ASSERT_TRUE(w.BuyUntilComplete(house));
    ASSERT_TRUE(w.Until([&] { return w.Visible("LevelComplete"); }, 5));
    w.For(0.5);
    w.Press("ContinueButton");
    const engine::Transform& pose = w.Find("CityPose")->transform();
    const engine::Transform& camera = w.Find("MainCamera")->transform();
    ASSERT_TRUE(w.Until([&] { return camera.position() == pose.position(); }, 5)) << "the street never shows";

    CityManager* city = CityManager::Instance.get();
    ASSERT_NE(city, nullptr);
    CityHouse* lot = city->Spot(0);
    ASSERT_NE(lot, nullptr);
    House* standing = nullptr;
    for (House* h : w.e.scene().FindObjectsOfType<House>())
        if (h->transform().parent() == &lot->transform()) standing = h;
    ASSERT_NE(standing, nullptr) << "no house on the first lot";
    EXPECT_LT(standing->transform().localPosition.y, -0.5f) << "already risen before the street showed";
    w.For(CityManager::kHouseRiseSeconds + 0.5);
    EXPECT_EQ(standing->transform().localPosition, engine::Vec3(0, 0, 0));
    // The lot faces the camera: its house stands in the middle third of the screen.
    const engine::Vec3 p = engine::Camera::main()->WorldToViewportPoint(standing->transform().position());
    EXPECT_GT(p.x, 0.33f);
    EXPECT_LT(p.x, 0.67f);
}

TEST(PurchaseFeedbackFlow, AnUpgradeFliesCoinsToTheHouseAndSparklesWhileTheBarDropsAtOnce) {
    ShippedWorld w;
    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(w.BuyUntilComplete(w.house()));
    ASSERT_TRUE(w.Until([&] { return w.Visible("LevelComplete"); }, 5));
    w.For(0.5);
    w.Press("ContinueButton");
    CityManager* city = CityManager::Instance.get();
    ASSERT_TRUE(w.Until([&] { return city->OccupiedSpots() == 1 && !city->AwaitingPlacement(); }, 5));
    // The new house rises with a sound of its own.
    EXPECT_EQ(engine::UiSoundPlayer::Instance()->lastClip()->name, "Rise");
    w.For(CityManager::kHouseRiseSeconds + 0.5);

    const int plays = w.feedback()->PlaysStarted();
    const float before = w.Coins();
    const int cost = CityManager::GetUpgradeCost(0, 0);
    city->UpgradeHouse(0);
    EXPECT_FLOAT_EQ(w.Coins(), before - cost);
    EXPECT_EQ(w.TextOf("coin_amount"), engine::ToText(before - cost)) << "the bar drops at once";
    EXPECT_EQ(w.feedback()->PlaysStarted(), plays + 1);
    EXPECT_FALSE(w.feedback()->FlyingCoins().empty());
    ASSERT_EQ(w.feedback()->FloatingTexts().size(), 1u);
    EXPECT_EQ(w.feedback()->FloatingTexts()[0]->text, "-" + engine::ToText(cost));
    EXPECT_EQ(engine::UiSoundPlayer::Instance()->lastClip()->name, "Upgrade");
    auto* sparkle = w.Get<engine::ParticleSystem>("UpgradeSparkle");
    ASSERT_NE(sparkle, nullptr);
    w.Frame();
    EXPECT_TRUE(sparkle->isPlaying());
    // It sparkles again while the model grows.
    w.For(0.6);
    EXPECT_TRUE(sparkle->isPlaying());
}
