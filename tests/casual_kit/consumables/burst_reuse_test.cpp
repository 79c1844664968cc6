// A gain that arrives while an earlier burst's icons are still flying: with reuse the running
// burst stops and its icons restart in the new one (cut or topped up from the pool); without it
// the two bursts run side by side.
#include <gtest/gtest.h>

#include "platform/core/number_text.h"
#include "platform/core/transform.h"
#include "tests/casual_kit/support/burst_recorder.h"

using namespace engine;
using namespace ZCasualGameKit;
using namespace casualtest;

namespace {

struct ReuseCase {
    const char* name;
    float secondGain;
    size_t expectHeld;     // icons in the new burst
    size_t expectFromOld;  // of those, taken over from the six
};
void PrintTo(const ReuseCase& c, std::ostream* os) {
    *os << c.name;
}

class BurstReuse : public ::testing::TestWithParam<ReuseCase> {};
}  // namespace

TEST_P(BurstReuse, TakesOverTheFlyingIcons) {
    const ReuseCase& c = GetParam();
    CoinWorld w({.poolUnits = 10, .reuse = true});
    w.manager->AddUnits("coins", 60);
    auto six = w.Burst().HeldVisualUnits();
    ASSERT_EQ(six.size(), 6u);
    w.RunUntil(1.15);  // icon 5 took off at 1.1; icon 0 lands at 1.25
    for (auto& u : six) ASSERT_EQ(u->transform().localScale, Vec3(1));

    w.manager->AddUnits("coins", c.secondGain);
    auto held = w.Burst().HeldVisualUnits();
    ASSERT_EQ(held.size(), c.expectHeld);
    for (size_t i = 0; i < c.expectFromOld; ++i) EXPECT_EQ(held[i].id(), six[i].id()) << i;  // in their order
    for (size_t i = c.expectFromOld; i < held.size(); ++i)
        for (auto& old : six) EXPECT_NE(held[i].id(), old.id());  // fresh from the pool
    for (size_t i = c.expectHeld; i < six.size(); ++i) {          // the surplus went back
        EXPECT_FALSE(six[i]->gameObject().activeSelf());
        EXPECT_EQ(six[i]->transform().parent(), w.holder);
    }
    EXPECT_EQ(w.Pool().TakenUnits().size(), c.expectHeld);
    // They restart from the spawn area at scale 0 rather than finishing their flight.
    for (auto& u : held) {
        EXPECT_EQ(u->transform().localScale, Vec3(0));
        EXPECT_LE(glm::length(Vec2(u->transform().position() - w.CanvasCentre())), 108.f + 1e-3f);
    }

    BurstRecorder rec(w, held);
    rec.RunUntil(3.2);
    // The stopped burst never hands its icons back (it would have at 1.6).
    EXPECT_EQ(rec.At(2.0).taken, c.expectHeld);
    double n = static_cast<double>(c.expectHeld);
    auto back = rec.First([](const BurstFrame& f) { return f.taken == 0; });
    ASSERT_TRUE(back);
    EXPECT_NEAR(*back, 1.15 + 0.07 * (n - 1) + 1.25, 2 * kDt);
    const Vec3 bar = w.IconPosition();
    auto landed = rec.First([&](const BurstFrame& f) { return f.position[0] == bar; });
    ASSERT_TRUE(landed);
    EXPECT_GE(*landed, 1.15 + 1.25 - 1e-6);  // the restarted icon 0 flew its full course again
    EXPECT_FLOAT_EQ(w.Stored(), 60 + c.secondGain);
    EXPECT_EQ(w.label->text, engine::ToText(60 + c.secondGain));
}

INSTANTIATE_TEST_SUITE_P(Table, BurstReuse,
                         ::testing::Values(ReuseCase{"FewerNeededSendsTheLastOnesBack", 40, 4, 4},
                                           ReuseCase{"MoreNeededTopsUpFromThePool", 80, 8, 6},
                                           ReuseCase{"SameNumberKeepsThemAll", 60, 6, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BurstReuse, WithoutReuseTheBurstsRunSideBySide) {
    CoinWorld w({.poolUnits = 10});
    w.manager->AddUnits("coins", 60);
    auto first = w.Burst().HeldVisualUnits();
    w.RunUntil(1.15);
    w.manager->AddUnits("coins", 40);
    ASSERT_EQ(w.Burst().HeldVisualUnits().size(), 10u);
    EXPECT_EQ(w.Burst().AnimationsPlayed(), 2);
    BurstRecorder rec(w, first);
    rec.RunUntil(3);

    // The first run hands its six back at 0.35 + 1.25 = 1.6 and the flag stays up for the second.
    const Vec3 bar = w.IconPosition();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(rec.First([&](const BurstFrame& f) { return f.position[i] == bar; }).has_value());
    auto fourLeft = rec.First([](const BurstFrame& f) { return f.taken == 4; });
    ASSERT_TRUE(fourLeft);
    EXPECT_NEAR(*fourLeft, 1.6, 2 * kDt);
    EXPECT_TRUE(rec.At(*fourLeft).unitsPlaying);
    auto allDone = rec.First([](const BurstFrame& f) { return !f.unitsPlaying; });
    ASSERT_TRUE(allDone);
    EXPECT_NEAR(*allDone, 1.15 + 0.21 + 1.25, 2 * kDt);
    EXPECT_EQ(rec.At(*allDone).taken, 0u);
    EXPECT_EQ(w.label->text, "100");
}
