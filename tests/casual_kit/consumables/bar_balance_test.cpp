// The coin bar against the stored balance while bursts and count-ups run. Whatever changes the
// balance meanwhile (a deduction, an instant, hidden or direct change, another gain, a takeover),
// the bar shows a deduction at once, never shows coins the player does not have, and ends on the
// stored balance no later than the last count-up was due to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/number_text.h"
#include "platform/core/time.h"
#include "tests/casual_kit/support/coin_world.h"

using namespace engine;
using namespace ZCasualGameKit;
using casualtest::CoinWorld;
using casualtest::kDt;

namespace {
constexpr double kEnd = 5;  // every script is over well before this

enum class Act {
    Gain,         // animated, the consumable's default settings
    QuickGain,    // animated, shows and flies in 0.1 s each: its count-up begins 0.2 s later
    DelayedGain,  // animated, waits 0.5 s before anything moves
    InstantGain,  // animation disabled
    HiddenGain,
    Deduct,
    HiddenDeduct,
    Set,
};

struct Step {
    double at;
    Act act;
    float amount;
};

struct BalanceCase {
    const char* name;
    float start;
    bool reuse;
    std::vector<Step> steps;
    float expectStored;  // the balance the script leaves, and so the bar's last number
    double settledBy;    // when the last count-up was due to end
    bool capped = false;
    float maximum = 0;
};
void PrintTo(const BalanceCase& c, std::ostream* os) {
    *os << c.name;
}

ConsumableIncreaseAnimationData Quick() {
    ConsumableIncreaseAnimationData d;
    d.ShowingSignleUnitDuration = 0.1f;
    d.HidingUnitsMovementDuration = 0.1f;
    return d;
}
ConsumableIncreaseAnimationData Delayed() {
    ConsumableIncreaseAnimationData d;
    d.ShowingAnimationStartDelay = 0.5f;
    return d;
}

bool Lowers(Act a) {
    return a == Act::HiddenDeduct;
}
}  // namespace

class CoinBarBalance : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(CoinBarBalance, EndsOnTheStoredBalanceAndNeverShowsMore) {
    const BalanceCase& c = GetParam();
    CoinWorld w({.poolUnits = 10,
                 .startingValue = c.start,
                 .capped = c.capped,
                 .maximum = c.maximum,
                 .reuse = c.reuse});
    const ConsumableIncreaseAnimationData quick = Quick(), delayed = Delayed();
    auto balance = [&] { return w.manager->GetConsumableUnits("coins"); };
    bool hiddenLoss = false;  // a hidden deduction may stay on the bar until the count-up ends
    std::string firstAbove;   // the first moment the bar showed more than the stored balance
    auto checkNotAbove = [&](const char* when) {
        if (hiddenLoss || !firstAbove.empty() || w.bar->Amount() <= balance() + 1e-3f) return;
        firstAbove = std::string(when) + " at " + ToText(Time::timeAsDouble()) + ": bar " +
                     ToText(w.bar->Amount()) + ", stored " + ToText(balance());
    };

    size_t next = 0;
    while (Time::timeAsDouble() < kEnd) {
        while (next < c.steps.size() && c.steps[next].at <= Time::timeAsDouble() + kDt * 1e-3) {
            const Step& s = c.steps[next++];
            const float before = w.bar->Amount();
            switch (s.act) {
                case Act::Gain:
                    w.manager->AddUnits("coins", s.amount);
                    break;
                case Act::QuickGain:
                    w.manager->AddUnits("coins", s.amount, &quick);
                    break;
                case Act::DelayedGain:
                    w.manager->AddUnits("coins", s.amount, &delayed);
                    break;
                case Act::InstantGain:
                    w.manager->AddUnits("coins", s.amount, nullptr, true, false);
                    break;
                case Act::HiddenGain:
                    w.manager->AddUnits("coins", s.amount, nullptr, false, true);
                    break;
                case Act::Set:
                    w.manager->SetConsumableUnits("coins", s.amount, false);
                    break;
                case Act::HiddenDeduct:
                    w.manager->DeductUnits("coins", s.amount, false, true);
                    break;
                case Act::Deduct: {
                    bool deducted = w.manager->DeductUnits("coins", s.amount, false, false);
                    // Shown at once: the number on display drops by the price, down to 0 at most.
                    EXPECT_FLOAT_EQ(w.bar->Amount(), deducted ? std::max(0.f, before - s.amount) : before)
                        << "deduction at " << s.at;
                    break;
                }
            }
            hiddenLoss = hiddenLoss || Lowers(s.act);
            checkNotAbove("after a step");
        }
        w.engine.RunFrame(kDt);
        checkNotAbove("in a frame");
        if (Time::timeAsDouble() >= c.settledBy + 2 * kDt) {
            ASSERT_EQ(w.label->text, ToText(balance())) << "at " << Time::timeAsDouble();
        }
    }

    EXPECT_EQ(firstAbove, "") << "the bar showed coins the player does not have";
    EXPECT_FLOAT_EQ(balance(), c.expectStored);
    EXPECT_EQ(w.label->text, ToText(c.expectStored));
    EXPECT_FLOAT_EQ(w.bar->Amount(), c.expectStored);
    EXPECT_FALSE(w.Burst().IsBarCountAnimationPlaying());
    EXPECT_FALSE(w.Burst().IsUnitAnimationPlaying());
}

// A default gain of 100 is ten icons: its count-up runs from 1.25 to 2.13. One of 50 is five icons:
// 1.25 after its start, for 0.53.
INSTANTIATE_TEST_SUITE_P(
    Table, CoinBarBalance,
    ::testing::Values(
        BalanceCase{
            "ADeductionWhileCounting", 0, false, {{0, Act::Gain, 100}, {1.5, Act::Deduct, 80}}, 20, 2.13},
        BalanceCase{"ADeductionWhileTheCoinsFly",
                    50,
                    false,
                    {{0, Act::Gain, 100}, {0.5, Act::Deduct, 30}},
                    120,
                    2.13},
        BalanceCase{
            "SpendingCoinsStillInFlight", 0, false, {{0, Act::Gain, 100}, {0.5, Act::Deduct, 80}}, 20, 2.13},
        BalanceCase{"CollectThenUpgradeTwice",
                    50,
                    false,
                    {{0, Act::Gain, 100}, {0.5, Act::Deduct, 30}, {1.6, Act::Deduct, 40}},
                    80,
                    2.13},
        BalanceCase{"EverythingSpentWhileCounting",
                    0,
                    false,
                    {{0, Act::Gain, 100}, {1.6, Act::Deduct, 100}},
                    0,
                    2.13},
        BalanceCase{"ARefusedDeductionWhileCounting",
                    0,
                    false,
                    {{0, Act::Gain, 100}, {1.5, Act::Deduct, 500}},
                    100,
                    2.13},
        BalanceCase{"AnInstantGainWhileCounting",
                    0,
                    false,
                    {{0, Act::Gain, 100}, {1.5, Act::InstantGain, 1000}},
                    1100,
                    2.13},
        BalanceCase{"AnInstantGainWhileTheCoinsFly",
                    0,
                    false,
                    {{0, Act::Gain, 100}, {0.5, Act::InstantGain, 50}},
                    150,
                    2.13},
        BalanceCase{"ASetWhileCounting", 0, false, {{0, Act::Gain, 100}, {1.5, Act::Set, 40}}, 40, 2.13},
        BalanceCase{
            "ASetAboveWhileCounting", 0, false, {{0, Act::Gain, 100}, {1.5, Act::Set, 500}}, 500, 2.13},
        BalanceCase{"AHiddenDeductionWhileCounting",
                    0,
                    false,
                    {{0, Act::Gain, 100}, {1.5, Act::HiddenDeduct, 30}},
                    70,
                    2.13},
        BalanceCase{"AHiddenGainWhileCounting",
                    0,
                    false,
                    {{0, Act::Gain, 100}, {1.5, Act::HiddenGain, 30}},
                    130,
                    2.13},
        BalanceCase{"AHiddenGainWhileTheCoinsFly",
                    0,
                    false,
                    {{0, Act::Gain, 100}, {0.5, Act::HiddenGain, 30}},
                    130,
                    2.13},
        BalanceCase{
            "ASecondGainWhileCounting", 0, false, {{0, Act::Gain, 100}, {1.5, Act::QuickGain, 50}}, 150, 1.7},
        BalanceCase{"AShortSecondGainCountsBeforeTheFirst",
                    200,
                    false,
                    {{0, Act::Gain, 100}, {0.2, Act::QuickGain, 10}},
                    310,
                    2.13},
        BalanceCase{"ASecondGainDuringTheFirstDelay",
                    0,
                    false,
                    {{0, Act::Gain, 100}, {0.5, Act::Gain, 50}},
                    150,
                    2.28},
        BalanceCase{"ATakeoverBeforeTheCountUpIsMade",
                    0,
                    true,
                    {{0, Act::DelayedGain, 100}, {0.2, Act::DelayedGain, 50}},
                    150,
                    2.48},
        BalanceCase{"ATakeoverThenADeduction",
                    0,
                    true,
                    {{0, Act::Gain, 100}, {0.5, Act::Gain, 50}, {1.0, Act::Deduct, 120}},
                    30,
                    2.28},
        BalanceCase{"ADeductionWhileIdle", 100, false, {{0.2, Act::Deduct, 30}}, 70, 0.2},
        BalanceCase{"ACappedGainBelowTheBalance", 130, false, {{0, Act::Gain, 10}}, 100, 1.5, true, 100}),
    [](const auto& info) { return std::string(info.param.name); });
