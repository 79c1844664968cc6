// The coin burst frame by frame: how many icons a gain shows, where they appear, their show,
// flight and hide with sounds, the hand-back to the pool, and the worked timelines.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/log.h"
#include "tests/casual_kit/support/burst_recorder.h"

using namespace engine;
using namespace ZCasualGameKit;
using namespace casualtest;

namespace {

// A phase that should begin at `expected` begins in the first frame at or after it; each phase
// boundary before it can add up to one more frame.
void ExpectAt(std::optional<double> actual, double expected, int boundaries, const std::string& what) {
    ASSERT_TRUE(actual.has_value()) << what << " never happened";
    EXPECT_GE(*actual, expected - 1e-6) << what;
    EXPECT_LE(*actual, expected + boundaries * kDt + 1e-6) << what;
}

bool IsWhole(const std::string& text) {
    return text.find_first_not_of("0123456789") == std::string::npos;
}
}  // namespace

struct VisualCase {
    float gain;
    int per100;
    int minimum;
    int maximum;
    int expected;
};

TEST(CoinBurst, TheNumberOfIconsFollowsTheGain) {
    const VisualCase cases[] = {
        {250, 10, 1, 0, 25},
        {250, 10, 1, 20, 20},
        {5, 10, 1, 0, 1},
        {0, 10, 1, 0, 1},
        {-40, 10, 1, 0, 1},
        {0, 10, 0, 0, 0},
        {1000, 10, 1, 0, 100},
        {100, 10, 1, 0, 10},
        {101, 10, 1, 0, 11},
        {15, 10, 3, 0, 3},
        {1e12f, 10, 1, 0, ConsumableIncreaseAnimation::kVisualUnitsCeiling},
    };
    for (const auto& c : cases) {
        ConsumableIncreaseAnimationData d;
        d.VisualsPer100Units = c.per100;
        d.MinimumVisualUnits = c.minimum;
        d.MaximumVisualUnits = c.maximum;
        EXPECT_EQ(ConsumableIncreaseAnimation::VisualUnitsFor(d, c.gain), c.expected)
            << "gain " << c.gain << " max " << c.maximum;
    }
}

TEST(CoinBurst, TenIconsWithTheDefaultsFollowTheWorkedTimeline) {
    CoinWorld w;
    auto& data = w.Coins().DefaultIncreaseAnimationData;
    w.UseSounds(data);
    w.manager->AddUnits("coins", 100);
    BurstRecorder::Units units = w.Burst().HeldVisualUnits();
    ASSERT_EQ(units.size(), 10u);
    EXPECT_EQ(w.Pool().CurPoolMaxSize(), 10);  // three initial icons, seven copies
    EXPECT_FLOAT_EQ(w.Stored(), 100.f);

    // At the gain: every icon active, at scale 0, inside the spawn disc around the canvas centre.
    const Vec3 centre = w.CanvasCentre();
    EXPECT_FLOAT_EQ(w.Burst().GetShowingUnitsRadius(data, false), 540 * 0.2f);
    std::set<float> xs;
    for (auto& u : units) {
        EXPECT_TRUE(u->gameObject().activeSelf());
        EXPECT_EQ(u->transform().localScale, Vec3(0));
        Vec3 p = u->transform().position();
        EXPECT_LE(glm::length(Vec2(p - centre)), 108.f + 1e-3f);
        EXPECT_FLOAT_EQ(p.z, centre.z);
        xs.insert(p.x);
    }
    EXPECT_GT(xs.size(), 5u);  // drawn afresh for each icon

    BurstRecorder rec(w, units);
    rec.RunUntil(2.5);
    const Vec3 bar = w.IconPosition();
    for (int i = 0; i < 10; ++i) {
        std::string at = "icon " + std::to_string(i);
        double show = 0.07 * i;
        // The show begins at 0.07 i (its first frame still has scale 0), lasts 0.75 and ends at (1, 1, 1);
        // the flight lasts 0.5 and ends on the bar's icon, where the icon vanishes.
        ExpectAt(rec.First([i](const BurstFrame& f) { return f.scale[i].x != 0; }), show + kDt, 2,
                 at + " grows");
        auto full = rec.First([i](const BurstFrame& f) { return f.scale[i] == Vec3(1); });
        ExpectAt(full, show + 0.75, 2, at + " shown");
        auto arrived = rec.First([&](const BurstFrame& f) { return f.position[i] == bar; });
        ExpectAt(arrived, show + 1.25, 3, at + " at the bar");
        EXPECT_EQ(rec.At(*arrived).scale[i], Vec3(0)) << at;
        // The back easing first pulls the icon away from the bar.
        float startDistance = glm::distance(rec.At(*full).position[i], bar);
        float farthest = 0;
        for (auto& f : rec.Frames())
            if (f.t > *full && f.t < *arrived)
                farthest = std::max(farthest, glm::distance(f.position[i], bar));
        EXPECT_GT(farthest, startDistance) << at;
    }
    // The elastic show overshoots.
    float peak = 0;
    for (auto& f : rec.Frames()) peak = std::max(peak, f.scale[0].x);
    EXPECT_GT(peak, 1.01f);

    // Sounds: every second icon has its own (skips 1), the group ones come once with icon 0.
    auto showTimes = w.audio.Times(w.sounds.unitShow);
    ASSERT_EQ(showTimes.size(), 5u);
    for (int k = 0; k < 5; ++k) ExpectAt(showTimes[k], 0.07 * 2 * k, 1, "show sound " + std::to_string(k));
    EXPECT_EQ(w.audio.Count(w.sounds.unitMove), 5);
    EXPECT_EQ(w.audio.Count(w.sounds.unitHide), 5);
    ASSERT_EQ(w.audio.Count(w.sounds.groupShow), 1);
    EXPECT_EQ(w.audio.Times(w.sounds.groupShow)[0], 0.0);
    ExpectAt(w.audio.Times(w.sounds.groupMove).at(0), 0.75, 2, "group move");
    ExpectAt(w.audio.Times(w.sounds.groupHide).at(0), 1.25, 3, "group hide");
    for (auto& p : w.audio.plays) {
        bool group = p.clip == w.sounds.groupShow.get() || p.clip == w.sounds.groupMove.get() ||
                     p.clip == w.sounds.groupHide.get();
        EXPECT_GE(p.volume, group ? 0.8f : 0.5f);
        EXPECT_LE(p.volume, group ? 1.0f : 0.6f);
        EXPECT_GE(p.pitch, 0.8f);
        EXPECT_LE(p.pitch, 1.2f);
    }

    // The count-up starts at 1.25 and lasts 0.88, on whole numbers, ending on the balance.
    ExpectAt(rec.First([](const BurstFrame& f) { return f.countPlaying; }), 1.25, 1, "count-up");
    EXPECT_EQ(rec.At(1.25 - kDt).label, "0");
    ExpectAt(rec.First([](const BurstFrame& f) { return f.label == "100"; }), 1.25 + 0.88, 2, "count-up end");
    int last = -1;
    for (auto& f : rec.Frames()) {
        ASSERT_TRUE(IsWhole(f.label)) << f.label;
        int v = std::stoi(f.label);
        EXPECT_GE(v, last);
        last = v;
    }

    // The icons go back to the pool at 1.88: inactive, under the holder.
    ExpectAt(rec.First([](const BurstFrame& f) { return f.taken == 0; }), 1.88, 1, "hand-back");
    EXPECT_EQ(rec.At(1.87).taken, 10u);
    for (auto& u : units) {
        EXPECT_FALSE(u->gameObject().activeSelf());
        EXPECT_EQ(u->transform().parent(), w.holder);
    }
    EXPECT_FALSE(w.Burst().IsUnitAnimationPlaying());
    EXPECT_TRUE(w.Burst().HeldVisualUnits().empty());

    // A later gain of the same size grows the pool no further.
    w.manager->AddUnits("coins", 100);
    EXPECT_EQ(w.Pool().CurPoolMaxSize(), 10);
}

TEST(CoinBurst, AfterAllShowHidesTheIconsOneAfterAnotherOnceAllHaveShown) {
    CoinWorld w;
    ConsumableIncreaseAnimationData data;
    w.UseSounds(data);
    data.UnitsHideStartBehaviour = HideStartBehaviour::AfterAllShow;
    data.ShowingSignleUnitDuration = 0.75f;
    data.ShowingUnitsInterval = 0.1f;
    data.HidingUnitsInterval = 0.2f;
    data.HidingUnitsDelay = 0.5f;
    data.SingleUnitSoundSkips = 0;
    data.ShowingAnimationStartDelay = 0.3f;  // everything after the run's second step shifts by it
    w.manager->AddUnits("coins", 30, &data);
    BurstRecorder rec(w, w.Burst().HeldVisualUnits());
    ASSERT_EQ(w.Burst().HeldVisualUnits().size(), 3u);
    rec.RunUntil(3.2);

    // Nothing grows or sounds before the start delay is over.
    ExpectAt(rec.First([](const BurstFrame& f) { return f.scale[0].x != 0; }), 0.3 + kDt, 2, "first show");
    ExpectAt(w.audio.Times(w.sounds.groupShow).at(0), 0.3, 1, "group show");
    auto moves = w.audio.Times(w.sounds.unitMove);
    ASSERT_EQ(moves.size(), 3u);
    for (int i = 0; i < 3; ++i) ExpectAt(moves[i], 0.3 + 1.45 + 0.2 * i, 4, "flight " + std::to_string(i));
    EXPECT_EQ(w.audio.Count(w.sounds.unitShow), 3);  // skips 0: every icon sounds
    EXPECT_EQ(w.audio.Count(w.sounds.groupMove), 1);

    // d = 0.75 + 0.1 x 2 + 0.5 + 0.5 = 1.95, a = 0.2 x 2 = 0.4.
    ExpectAt(rec.First([](const BurstFrame& f) { return f.countPlaying; }), 0.3 + 1.95, 2, "count-up");
    ExpectAt(rec.First([](const BurstFrame& f) { return f.label == "30"; }), 0.3 + 1.95 + 0.65, 3,
             "count-up end");
    ExpectAt(rec.First([](const BurstFrame& f) { return f.taken == 0; }), 0.3 + 2.35, 2, "hand-back");
}

TEST(CoinBurst, WithoutTheFlightTheIconsShrinkWhereTheyAppearedAndNothingPulses) {
    CoinWorld w;
    ConsumableIncreaseAnimationData data;
    data.MoveToBar = false;
    data.HidingSignleUnitDuration = 0.2f;  // EaseOut, power 2
    w.manager->AddUnits("coins", 20, &data);
    auto units = w.Burst().HeldVisualUnits();
    std::vector<Vec3> start;
    for (auto& u : units) start.push_back(u->transform().position());
    BurstRecorder rec(w, units);
    rec.RunUntil(2);

    for (auto& f : rec.Frames()) {
        for (size_t i = 0; i < units.size(); ++i) EXPECT_EQ(f.position[i], start[i]);
        EXPECT_EQ(f.iconScale, Vec3(1));
        EXPECT_EQ(f.labelColor, Color(1, 1, 1, 1));
    }
    // The hide follows the show at once: 1 - EaseOut(0.5) = 0.25 halfway through it.
    auto shown = rec.First([](const BurstFrame& f) { return f.scale[0] == Vec3(1); });
    ExpectAt(shown, 0.75, 2, "shown");
    EXPECT_NEAR(rec.At(*shown + 0.1).scale[0].x, 0.25f, 0.06f);
    ExpectAt(rec.First([](const BurstFrame& f) { return f.scale[0] == Vec3(0); }, *shown), 0.95, 3, "hidden");
    // d = 0.75 (no flight), a = 0.07: the count-up still reaches the balance.
    ExpectAt(rec.First([](const BurstFrame& f) { return f.countPlaying; }), 0.75, 1, "count-up");
    ExpectAt(rec.First([](const BurstFrame& f) { return f.label == "20"; }), 0.75 + 0.32, 2, "count-up end");
    EXPECT_TRUE(w.Burst().IsBarPulseAnimationPlaying());  // the pulse still waits for an arrival
}

TEST(CoinBurst, TheSpawnDiscFollowsItsRadiusAndCustomCentre) {
    CoinWorld w;
    ConsumableIncreaseAnimationData data;
    data.ShowingUnitsRadiusPercentage = 0;
    w.manager->AddUnits("coins", 40, &data);
    for (auto& u : w.Burst().HeldVisualUnits()) EXPECT_EQ(u->transform().position(), w.CanvasCentre());

    // The runs overlap (no reuse): the held list gains four icons per run.
    data.ShowingUnitsCustomPosition = Vec2(100, 200);
    w.manager->AddUnits("coins", 40, &data);
    auto held = w.Burst().HeldVisualUnits();
    ASSERT_EQ(held.size(), 8u);
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(held[i]->transform().position(), Vec3(100, 200, w.CanvasCentre().z));

    data.ShowingUnitsRadiusPercentage = 0.5f;
    w.manager->AddUnits("coins", 40, &data);
    held = w.Burst().HeldVisualUnits();
    ASSERT_EQ(held.size(), 12u);
    for (size_t i = 8; i < 12; ++i) {
        auto& u = held[i];
        float r = glm::length(Vec2(u->transform().position()) - Vec2(100, 200));
        EXPECT_LE(r, 270.f + 1e-3f);
    }
}

TEST(CoinBurst, SoundSkipsPickWhichIconsSound) {
    for (int skips : {0, 1, 2, 9}) {
        CoinWorld w;
        ConsumableIncreaseAnimationData data;
        w.UseSounds(data);
        data.SingleUnitSoundSkips = skips;
        data.ShowingSignleUnitDuration = 0;  // each icon sounds at its spawn, 0.07 i
        w.manager->AddUnits("coins", 100, &data);
        w.RunUntil(1);
        std::vector<int> sounding;
        for (double t : w.audio.Times(w.sounds.unitShow))
            sounding.push_back(static_cast<int>(std::floor(t / 0.07 + 0.01)));
        std::vector<int> expected;
        for (int i = 0; i < 10; i += skips + 1) expected.push_back(i);
        EXPECT_EQ(sounding, expected) << "skips " << skips;
        EXPECT_EQ(w.audio.Count(w.sounds.groupShow), 1);
    }
}

TEST(CoinBurst, AnEmptyPoolStillRunsTheTimingAndTheCountUp) {
    CoinWorld w({.poolUnits = 0});
    w.manager->AddUnits("coins", 100);
    EXPECT_TRUE(w.Burst().HeldVisualUnits().empty());
    BurstRecorder rec(w, {});
    rec.RunUntil(3);
    ExpectAt(rec.First([](const BurstFrame& f) { return f.label == "100"; }), 2.13, 2, "count-up end");
    ExpectAt(rec.First([](const BurstFrame& f) { return !f.unitsPlaying; }), 1.88, 1, "run end");
    EXPECT_TRUE(w.Burst().IsBarPulseAnimationPlaying());  // no icon ever arrives
    EXPECT_EQ(rec.At(3).iconScale, Vec3(1));
}

TEST(CoinBurst, ABarWithoutAnIconIsReportedAndTheIconsHideWhereTheyAre) {
    CoinWorld w;
    w.bar->iconRT.Reset();
    LogCapture cap;
    w.manager->AddUnits("coins", 20);
    EXPECT_TRUE(cap.ContainsSubstring("no icon for the units to fly to"));
    auto units = w.Burst().HeldVisualUnits();
    Vec3 p = units[0]->transform().position();
    w.RunUntil(3);
    EXPECT_EQ(units[0]->transform().position(), p);
    EXPECT_EQ(w.label->text, "20");
}

TEST(CoinBurst, DeactivatingTheManagerMidBurstReturnsTheIconsAndSettlesTheBar) {
    CoinWorld w;
    w.manager->AddUnits("coins", 100);
    w.RunUntil(1.4);  // icons flying and landing, pulse and count-up running
    ASSERT_TRUE(w.Burst().IsBarPulseAnimationPlaying());
    ASSERT_TRUE(w.Burst().IsBarCountAnimationPlaying());
    w.managerObject->SetActive(false);
    EXPECT_TRUE(w.Pool().TakenUnits().empty());
    EXPECT_FALSE(w.Burst().IsUnitAnimationPlaying());
    EXPECT_FALSE(w.Burst().IsBarPulseAnimationPlaying());
    EXPECT_FALSE(w.Burst().IsBarCountAnimationPlaying());
    EXPECT_EQ(w.label->text, "100");
    EXPECT_EQ(w.icon->transform().localScale, Vec3(1));

    // Back on, the next gain runs its whole course, pulse included.
    w.managerObject->SetActive(true);
    w.manager->AddUnits("coins", 10);
    BurstRecorder rec(w, w.Burst().HeldVisualUnits());
    rec.RunUntil(w.Now() + 2.5);
    EXPECT_TRUE(rec.First([](const BurstFrame& f) { return f.iconScale.x > 1.1f; }).has_value());
    EXPECT_EQ(w.label->text, "110");
    EXPECT_TRUE(w.Pool().TakenUnits().empty());

    // Disabling the component alone stops nothing, so nothing is settled early.
    w.manager->AddUnits("coins", 10);
    w.manager->SetEnabled(false);
    EXPECT_EQ(w.Pool().TakenUnits().size(), 1u);
    EXPECT_TRUE(w.Burst().IsUnitAnimationPlaying());
}

TEST(CoinBurst, DeactivatingTheManagerBeforeAnyPulseLeavesTheBarsColourAlone) {
    // No pulse has taken the label's colour yet, so there is none to put back.
    for (bool withAnInstantGain : {false, true}) {
        CoinWorld w({.startingValue = 5});
        w.icon->transform().localScale = Vec3(0.5f);
        if (withAnInstantGain) w.manager->AddUnits("coins", 10, nullptr, true, false);
        w.managerObject->SetActive(false);
        EXPECT_EQ(w.label->color, Color(1, 1, 1, 1)) << withAnInstantGain;
        EXPECT_EQ(w.icon->transform().localScale, Vec3(0.5f)) << withAnInstantGain;
        EXPECT_EQ(w.label->text, withAnInstantGain ? "15" : "5");
    }
}

TEST(CoinBurst, ThePhasesJoinAtFixedScales) {
    // The show ends at (1, 1, 1) and the flight starts from the showing scale in the same frame;
    // the hide starts from (1, 1, 1) whatever scale the flight reached.
    CoinWorld w;
    ConsumableIncreaseAnimationData data;
    data.ShowingUnitsScale = Vec3(2);
    data.ReachBarUnitsScale = Vec3(0.5f);
    data.HidingSignleUnitDuration = 0.2f;  // EaseOut, power 2
    w.manager->AddUnits("coins", 10, &data);
    BurstRecorder rec(w, w.Burst().HeldVisualUnits());
    ASSERT_EQ(rec.Frames().front().scale.size(), 1u);
    rec.RunUntil(2);

    auto flight = rec.First([](const BurstFrame& f) { return f.t >= 0.75 - 1e-6; });
    ExpectAt(flight, 0.75, 1, "flight");
    EXPECT_EQ(rec.At(*flight).scale[0], Vec3(2));  // EaseInBack(0) = 0: the showing scale
    const Vec3 bar = w.IconPosition();
    auto arrived = rec.First([&](const BurstFrame& f) { return f.position[0] == bar; });
    ExpectAt(arrived, 1.25, 2, "arrival");
    // The last flight frame is on its way to the reach scale (EaseInBack(29/30) ~ 0.88: 0.69).
    EXPECT_NEAR(rec.At(*arrived - kDt).scale[0].x, 0.69f, 0.05f);
    EXPECT_EQ(rec.At(*arrived).scale[0], Vec3(1));                 // the hide starts from (1, 1, 1)
    EXPECT_NEAR(rec.At(*arrived + 0.1).scale[0].x, 0.25f, 0.06f);  // 1 - EaseOut(0.5)
    ExpectAt(rec.First([](const BurstFrame& f) { return f.scale[0] == Vec3(0); }, *arrived), *arrived + 0.2,
             1, "hidden");
}
