// A purchase's feedback: coins fly from the counter to the bought thing, the spent amount floats
// off the counter and the thing bounces; the bar's number has dropped at once, and a coin burst
// running meanwhile keeps its own icons, flags and pulse.
#include "casual_kit/consumables/purchase_feedback.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "tests/casual_kit/support/coin_world.h"

using namespace engine;
using namespace ZCasualGameKit;
using casualtest::CoinWorld;

namespace {

// The world's coin bar with a purchase feedback beside it: three coin icons and one label of its
// own, and a plain object to bounce.
struct FeedbackWorld {
    explicit FeedbackWorld(casualtest::CoinWorldOptions o = {}) : w(o) {
        Scene& scene = w.engine.scene();
        GameObject* go = scene.CreateObject("PurchaseFeedback", &w.canvasRT->transform());
        go->SetActive(false);
        go->AddComponent<RectTransform>();
        feedback = go->AddComponent<PurchaseFeedback>();
        holder = &scene.CreateObject("FeedbackPool", &go->transform())->transform();
        for (int i = 0; i < 3; ++i) {
            GameObject* c = scene.CreateObject("FeedbackCoin", holder);
            coins.push_back(c->AddComponent<RectTransform>());
            feedback->coinUnitsPool.pool.push_back(coins.back());
        }
        feedback->coinUnitsPool.poolHolder = holder;
        GameObject* t = scene.CreateObject("SpendText", holder);
        t->AddComponent<RectTransform>();
        text = t->AddComponent<Text>();
        feedback->floatingTextPool.pool.push_back(text);
        feedback->floatingTextPool.poolHolder = holder;
        feedback->counterRT = w.icon;
        feedback->coinsPerPurchase = 3;
        go->SetActive(true);
        bounced = &scene.CreateObject("Door")->transform();
    }
    FeedbackWorld(const FeedbackWorld&) = delete;
    FeedbackWorld& operator=(const FeedbackWorld&) = delete;

    CoinWorld w;
    PurchaseFeedback* feedback = nullptr;
    Transform* holder = nullptr;
    std::vector<RectTransform*> coins;
    Text* text = nullptr;
    Transform* bounced = nullptr;
    const Vec3 target{200, 300, 0};
};

// Everything of the burst that the feedback must leave alone.
struct BurstState {
    std::vector<ObjectId> held;
    size_t taken, free;
    bool units, pulse, count;
    Vec3 iconScale;
    Color labelColor;
    bool operator==(const BurstState&) const = default;
};
BurstState Snapshot(CoinWorld& w) {
    BurstState s;
    for (auto& u : w.Burst().HeldVisualUnits()) s.held.push_back(u.id());
    s.taken = w.Pool().TakenUnits().size();
    s.free = static_cast<size_t>(w.Pool().FreeCount());
    s.units = w.Burst().IsUnitAnimationPlaying();
    s.pulse = w.Burst().IsBarPulseAnimationPlaying();
    s.count = w.Burst().IsBarCountAnimationPlaying();
    s.iconScale = w.icon->transform().localScale;
    s.labelColor = w.label->color;
    return s;
}

}  // namespace

TEST(PurchaseFeedback, APurchaseSendsCoinsFloatsTheAmountAndBounces) {
    FeedbackWorld f({.startingValue = 200});
    f.w.RunUntil(0.1);
    ASSERT_EQ(f.w.label->text, "200");

    ASSERT_TRUE(f.w.manager->DeductUnits("coins", 80, true));
    f.feedback->Play(80, f.target, f.bounced);
    EXPECT_EQ(f.w.label->text, "120");  // at once, not counted down
    EXPECT_EQ(f.feedback->PlaysStarted(), 1);
    ASSERT_EQ(f.feedback->FlyingCoins().size(), 3u);
    ASSERT_EQ(f.feedback->FloatingTexts().size(), 1u);
    EXPECT_EQ(f.text->text, "-80");
    EXPECT_TRUE(f.text->gameObject().activeSelf());
    EXPECT_TRUE(f.feedback->IsBouncing());

    // Mid-way: the first coin is between the counter and the target, the object is swollen.
    f.w.RunUntil(0.1 + 0.3);
    const float x = f.coins[0]->transform().position().x;
    EXPECT_LT(x, f.w.IconPosition().x - 1);
    EXPECT_GT(x, f.target.x + 1);
    EXPECT_GT(f.bounced->localScale.x, 1.05f);
    EXPECT_EQ(f.w.label->text, "120");

    f.w.RunUntil(0.1 + 0.08 * 2 + 0.6 + 0.05);
    EXPECT_EQ(Vec2(f.coins[2]->transform().position()), Vec2(f.target));  // the last one landed
    f.w.RunUntil(1.2);
    EXPECT_FALSE(f.feedback->IsPlaying());
    EXPECT_EQ(f.bounced->localScale, Vec3(1));
    // Back in their own pool, deactivated under its holder.
    EXPECT_EQ(f.feedback->coinUnitsPool.FreeCount(), 3);
    EXPECT_EQ(f.feedback->floatingTextPool.FreeCount(), 1);
    for (auto* c : f.coins) {
        EXPECT_FALSE(c->gameObject().activeSelf());
        EXPECT_EQ(c->transform().parent(), f.holder);
    }
    EXPECT_FALSE(f.text->gameObject().activeSelf());
    EXPECT_EQ(f.w.label->text, "120");
}

TEST(PurchaseFeedback, LeavesARunningCoinBurstAsItWas) {
    FeedbackWorld f({.poolUnits = 6, .startingValue = 500});
    f.w.manager->AddUnits("coins", 60);  // a gain's burst starts flying
    f.w.RunUntil(1.0);
    ASSERT_TRUE(f.w.Burst().IsUnitAnimationPlaying());
    const BurstState before = Snapshot(f.w);

    f.feedback->Play(80, f.target, f.bounced);
    EXPECT_EQ(Snapshot(f.w), before);
    for (auto& c : f.feedback->FlyingCoins())
        for (auto& u : f.w.Burst().HeldVisualUnits()) EXPECT_NE(c.id(), u.id());

    f.w.RunUntil(3.0);  // both done
    EXPECT_EQ(f.w.Pool().TakenUnits().size(), 0u);
    EXPECT_EQ(f.w.Pool().CurPoolMaxSize(), 6);  // the burst's pool did not lend or grow
    EXPECT_EQ(f.feedback->coinUnitsPool.CurPoolMaxSize(), 3);
    EXPECT_EQ(f.w.label->text, "560");
}

TEST(PurchaseFeedback, ASecondPurchaseRestartsTheBounceFromRest) {
    FeedbackWorld f;
    f.feedback->Play(10, f.target, f.bounced);
    f.w.RunUntil(0.2);
    ASSERT_GT(f.bounced->localScale.x, 1.f);
    f.feedback->Play(20, f.target, f.bounced);
    EXPECT_EQ(f.bounced->localScale, Vec3(1));  // rests before the new bounce
    // The first purchase's coins fly on; the second one's come from the grown pool.
    EXPECT_EQ(f.feedback->FlyingCoins().size(), 6u);
    f.w.RunUntil(2);
    EXPECT_EQ(f.bounced->localScale, Vec3(1));
    EXPECT_FALSE(f.feedback->IsPlaying());
}

TEST(PurchaseFeedback, DeactivatedMidFlightItsUnitsGoBackAndTheObjectRests) {
    FeedbackWorld f;
    f.feedback->Play(80, f.target, f.bounced);
    f.w.RunUntil(0.3);
    f.feedback->gameObject().SetActive(false);
    EXPECT_FALSE(f.feedback->IsPlaying());
    EXPECT_EQ(f.feedback->coinUnitsPool.TakenUnits().size(), 0u);
    EXPECT_EQ(f.feedback->floatingTextPool.TakenUnits().size(), 0u);
    EXPECT_EQ(f.bounced->localScale, Vec3(1));
}

// A free choice spends nothing: no coins leave the counter and no "-0" floats up, but the bought
// thing still bounces, as any purchase's does.
TEST(PurchaseFeedback, AFreePurchaseSendsNoCoinsAndFloatsNoAmount) {
    FeedbackWorld f({.startingValue = 200});
    f.feedback->Play(0, f.target, f.bounced);
    EXPECT_EQ(f.feedback->PlaysStarted(), 1);
    EXPECT_TRUE(f.feedback->FlyingCoins().empty());
    EXPECT_TRUE(f.feedback->FloatingTexts().empty());
    EXPECT_FALSE(f.text->gameObject().activeSelf());
    EXPECT_TRUE(f.feedback->IsBouncing());
    f.w.RunUntil(0.2);
    EXPECT_GT(f.bounced->localScale.x, 1.f);
    f.w.RunUntil(1.2);
    EXPECT_FALSE(f.feedback->IsPlaying());
    EXPECT_EQ(f.feedback->coinUnitsPool.TakenUnits().size(), 0u);
    EXPECT_EQ(f.w.label->text, "200");
}
