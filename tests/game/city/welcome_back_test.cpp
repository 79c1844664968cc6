// Coming back to the street: the first vault tick after time away says what the town earned
// while the player was gone and collects nothing; COLLECT ALL then takes every lot's whole coins
// through the city's own collect, as one gain with one sound; the street band adds the town up.
#include <gtest/gtest.h>

#include "game/city/street_status.h"
#include "game/city/welcome_back_panel.h"
#include "platform/core/log.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_element.h"
#include "tests/game/city/city_world.h"

namespace {

using citytest::kNoon;
using citytest::World;

struct Panel {
    WelcomeBackPanel* panel = nullptr;
    engine::UIElement* element = nullptr;
    engine::Text* text = nullptr;
};

// The panel as the main scene has it: an element with its message label, hidden at first.
Panel AddPanel(World& w) {
    engine::GameObject* g = w.e.scene().CreateObject("WelcomeBack");
    Panel p;
    p.element = g->AddComponent<engine::UIElement>();
    p.text = w.e.scene().CreateObject("welcome_text")->AddComponent<engine::Text>();
    // On an object of its own that stays active while the panel hides.
    p.panel = w.e.scene().CreateObject("WelcomeBackHost")->AddComponent<WelcomeBackPanel>();
    p.panel->panelUIE = engine::Ref<engine::UIElement>(p.element);
    p.panel->messageTXT = engine::Ref<engine::Text>(p.text);
    p.element->ChangeVisibility(false, true);
    return p;
}

TEST(WelcomeBack, AfterTimeAwayTheFirstTickSaysWhatItAddedAndCollectsNothing) {
    struct Case {
        int64_t away;
        const char* vault;
        bool shown;
        const char* message;
    };
    const Case cases[] = {
        {100, "10", true, "While you were away your town earned 50"},  // 50 away + 0.5 for the tick
        {600, "0", true, "While you were away your town earned 150"},  // clamped at the value
        {0, "10", false, ""},                                          // no time away
        {30, "10", false, ""},                                         // too short an absence to welcome
        {100, "150", false, ""},                                       // a full vault earns nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        World w;
        w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
        w.StoreHouse(0, 1, "House_0_Low", c.vault, 0);  // a value of 150
        w.StoreQuitTime(kNoon - c.away);
        ASSERT_TRUE(w.Start());
        Panel p = AddPanel(w);
        w.SetCoins(100);
        w.For(0.9);
        EXPECT_FALSE(p.element->isVisible()) << "shown before the tick credited the time away";
        w.Ticks(1);
        EXPECT_EQ(p.element->isVisible(), c.shown);
        if (c.shown) EXPECT_EQ(p.text->text, c.message);
        EXPECT_FLOAT_EQ(w.Coins(), 100) << "the welcome collects nothing";
        // Later ticks and a pause without time away say nothing again.
        p.panel->Close();
        w.For(0.5);
        w.Ticks(2);
        EXPECT_FALSE(p.element->isVisible());
    }
}

TEST(WelcomeBack, AResumeAfterTimeAwayWelcomesTheSecondTimeToo) {
    World w;
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
    w.StoreHouse(0, 1, "House_0_Low", "0", 0);
    ASSERT_TRUE(w.Start());
    Panel p = AddPanel(w);
    w.Ticks(2);
    EXPECT_FALSE(p.element->isVisible());
    w.e.Pause(true);
    w.now += 120;
    w.e.Pause(false);
    w.Ticks(1);
    EXPECT_TRUE(p.element->isVisible());
    EXPECT_EQ(p.text->text, "While you were away your town earned 60");
}

TEST(CollectAll, EveryLotIsCollectedThroughTheCitysCollectAsOneGainWithOneSound) {
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", 3);
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 3);
    w.StoreHouse(0, 1, "House_0_Low", "12.7", -1);
    w.StoreHouse(1, 2, "House_0_Low", "0.4", -1);  // no whole coin: left as it is
    w.StoreHouse(2, 3, "House_0_Low", "30.25", -1);
    ASSERT_TRUE(w.Start());
    w.SetCoins(100);
    EXPECT_EQ(w.city()->CollectableCoins(), 42);
    engine::LogCapture log;
    w.city()->CollectAll();
    EXPECT_FLOAT_EQ(w.Coins(), 142);
    EXPECT_NEAR(w.city()->Vault(0), 0.7f, 1e-5f);
    EXPECT_NEAR(w.city()->Vault(1), 0.4f, 1e-5f);
    EXPECT_NEAR(w.city()->Vault(2), 0.25f, 1e-5f);
    EXPECT_EQ(w.Record(0), "1,House_0_Low,0,-1");
    EXPECT_EQ(w.Record(1), "2,House_0_Low,0.4,-1");
    EXPECT_EQ(w.Record(2), "3,House_0_Low,0,-1");
    EXPECT_EQ(w.spot(0)->profitText->text, "0/100");
    EXPECT_EQ(w.spot(2)->profitText->text, "0/100");
    // One gain (the consumable logs each balance change once) and one collect sound.
    EXPECT_EQ(log.Count("coins +42 -> 142"), 1);
    EXPECT_EQ(engine::UiSoundPlayer::Instance()->playCount(), 1);
    EXPECT_EQ(engine::UiSoundPlayer::Instance()->lastClip()->name, "Collect");
    // Nothing left to collect: no gain, no sound.
    w.city()->CollectAll();
    EXPECT_FLOAT_EQ(w.Coins(), 142);
    EXPECT_EQ(engine::UiSoundPlayer::Instance()->playCount(), 1);
    EXPECT_EQ(w.city()->CollectableCoins(), 0);
}

}  // namespace

namespace {

TEST(StreetStatus, TheBandAddsUpTheTownAndTheCityButtonShowsACoinWhileAVaultIsFull) {
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", 3);
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 2);
    w.StoreHouse(0, 1, "House_0_Low", "10", -1);   // a value of 100, 300 s to fill
    w.StoreHouse(1, 2, "House_0_Low", "100", -1);  // full: earns nothing until collected
    ASSERT_TRUE(w.Start());
    engine::GameObject* host = w.e.scene().CreateObject("StatusHost");
    auto* status = host->AddComponent<StreetStatus>();
    auto* worth = w.e.scene().CreateObject("worth")->AddComponent<engine::Text>();
    auto* income = w.e.scene().CreateObject("income")->AddComponent<engine::Text>();
    engine::GameObject* badge = w.e.scene().CreateObject("badge");
    status->worthTXT = engine::Ref<engine::Text>(worth);
    status->incomeTXT = engine::Ref<engine::Text>(income);
    status->cityBadgeGO = engine::Ref<engine::GameObject>(badge);
    badge->SetActive(false);
    w.Frame();
    EXPECT_EQ(w.city()->TownWorth(), 200);
    EXPECT_FLOAT_EQ(w.city()->IncomePerMinute(), 20.f);  // 100 / 300 s, a minute of it
    EXPECT_EQ(worth->text, "Town worth 200");
    EXPECT_EQ(income->text, "+20 coins/min");
    EXPECT_TRUE(badge->activeSelf());
    w.city()->ClaimHouseVault(1);
    w.Ticks(1);
    EXPECT_FALSE(badge->activeSelf()) << "no vault is full after the collect";
    EXPECT_EQ(income->text, "+40 coins/min");
}

}  // namespace
