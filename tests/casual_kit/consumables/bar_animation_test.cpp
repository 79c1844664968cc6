// The bar's side of a burst: the pulse that waits for the first arrival and restarts on
// arrivals, the reset before a new pulse, and the count-up that shows whole numbers, ends on the
// exact balance and hands over to a newer count-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log.h"
#include "tests/casual_kit/support/burst_recorder.h"

using namespace engine;
using namespace ZCasualGameKit;
using namespace casualtest;

namespace {
const Color kWhiteLabel(1, 1, 1, 1);
const Color kHighlight(0.992f, 0.843f, 0.023f, 1);

float ColorDistance(Color a, Color b) {
    return glm::length(a - b);
}
bool IsWhole(const std::string& text) {
    return text.find_first_not_of("0123456789") == std::string::npos;
}
}  // namespace

TEST(BarPulse, OneArrivalSwellsTheIconAndColoursTheNumberThenSettles) {
    CoinWorld w;
    w.manager->AddUnits("coins", 10);  // one icon, at the bar at about 1.25
    BurstRecorder rec(w, w.Burst().HeldVisualUnits());
    EXPECT_TRUE(w.Burst().IsBarPulseAnimationPlaying());  // waiting for the arrival
    rec.RunUntil(2.2);

    const Vec3 bar = w.IconPosition();
    double arrival = *rec.First([&](const BurstFrame& f) { return f.position[0] == bar; });
    for (auto& f : rec.Frames())
        if (f.t < arrival) {
            EXPECT_EQ(f.iconScale, Vec3(1)) << f.t;
            EXPECT_EQ(f.labelColor, kWhiteLabel) << f.t;
        }
    // The swell begins in the arrival frame or the next, peaks 0.25 later and is back 0.25 after that.
    double start = *rec.First([](const BurstFrame& f) { return f.iconScale.x > 1; }) - kDt;
    EXPECT_LE(start - arrival, kDt + 1e-6);
    const BurstFrame& peak = rec.At(start + 0.25 + 1e-4);
    EXPECT_NEAR(peak.iconScale.x, 1.2f, 1e-3f);
    EXPECT_LT(ColorDistance(peak.labelColor, kHighlight), 1e-3f);
    double end = *rec.First([](const BurstFrame& f) { return !f.pulsePlaying; }, arrival);
    EXPECT_NEAR(end, start + 0.5, 1.5 * kDt);
    const BurstFrame& settled = rec.At(end);
    EXPECT_NEAR(settled.iconScale.x, 1.f, 0.02f);
    EXPECT_LT(ColorDistance(settled.labelColor, kWhiteLabel), 0.1f);  // one frame short of the end
    // Ended: the last values stay as they were left.
    EXPECT_EQ(rec.Frames().back().iconScale, settled.iconScale);

    // The next burst resets the bar exactly before its own pulse.
    w.manager->AddUnits("coins", 10);
    EXPECT_EQ(w.icon->transform().localScale, Vec3(1));
    EXPECT_EQ(w.label->color, kWhiteLabel);
}

TEST(BarPulse, ArrivalsEvery70MsKeepRestartingTheIconAndHoldTheHighlight) {
    CoinWorld w;
    w.manager->AddUnits("coins", 100);  // ten arrivals from about 1.25 to 1.88
    BurstRecorder rec(w, w.Burst().HeldVisualUnits());
    rec.RunUntil(3);

    const Vec3 bar = w.IconPosition();
    std::vector<double> arrivals;
    for (int i = 0; i < 10; ++i)
        arrivals.push_back(*rec.First([&](const BurstFrame& f) { return f.position[i] == bar; }));
    double last = arrivals.back();
    float peakWhileArriving = 0;
    int restarts = 0;
    for (size_t k = 1; k < rec.Frames().size(); ++k) {
        const auto& f = rec.Frames()[k];
        if (f.t <= arrivals[0] || f.t > last) continue;
        peakWhileArriving = std::max(peakWhileArriving, f.iconScale.x);
        if (f.iconScale.x < rec.Frames()[k - 1].iconScale.x) ++restarts;  // a restart drops the swell back
        if (f.t > arrivals[0] + 0.25 + kDt) {
            EXPECT_LT(ColorDistance(f.labelColor, kHighlight), 1e-5f) << f.t;
        }
    }
    EXPECT_LT(peakWhileArriving, 1.2f - 0.02f);
    // A restarted icon resumes at a tenth of its swell: 1 + 0.2 x 0.1 in the frame of the restart.
    float lowest = 2;
    for (auto& f : rec.Frames())
        if (f.t > arrivals[0] + 0.1 && f.t <= last) lowest = std::min(lowest, f.iconScale.x);
    EXPECT_NEAR(lowest, 1.02f, 1e-4f);
    EXPECT_GE(restarts, 3);  // every second arrival of nine later ones
    EXPECT_LE(restarts, 5);
    // After the last arrival the icon rises to its peak, then both fall and the pulse ends.
    float after = 0;
    for (auto& f : rec.Frames())
        if (f.t > last) after = std::max(after, f.iconScale.x);
    EXPECT_NEAR(after, 1.2f, 0.01f);
    double end = *rec.First([](const BurstFrame& f) { return !f.pulsePlaying; }, arrivals[0]);
    EXPECT_GT(end, last + 0.35);
    EXPECT_LT(end, last + 0.5 + 2 * kDt);
}

TEST(BarCountUp, CountsOnWholeNumbersAndEndsOnTheExactBalance) {
    CoinWorld w;
    w.manager->SetConsumableUnits("coins", 10, false);
    w.manager->AddUnits("coins", 22.5f);
    BurstRecorder rec(w, w.Burst().HeldVisualUnits());
    rec.RunUntil(2.5);
    std::vector<std::string> shown;
    for (auto& f : rec.Frames())
        if (shown.empty() || shown.back() != f.label) shown.push_back(f.label);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "10");
    EXPECT_EQ(shown.back(), "32.5");
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        EXPECT_TRUE(IsWhole(shown[i])) << shown[i];
        if (i > 0) {
            EXPECT_GT(std::stoi(shown[i]), std::stoi(shown[i - 1]));
        }
    }
    EXPECT_EQ(shown[shown.size() - 2], "32");
    // Three icons: a = 0.14, so it counts for 0.39 s from 1.25.
    double end = *rec.First([](const BurstFrame& f) { return f.label == "32.5"; });
    EXPECT_GE(end, 1.25 + 0.39 - 1e-6);
    EXPECT_LE(end, 1.25 + 0.39 + 2 * kDt + 1e-6);
}

TEST(BarCountUp, AGainWhileCountingJumpsToTheNewBalanceWhenItsDelayIsOver) {
    CoinWorld w;
    w.manager->AddUnits("coins", 100);  // counts from 1.25 to 2.13
    w.RunUntil(1.5);
    ASSERT_TRUE(w.Burst().IsBarCountAnimationPlaying());
    ConsumableIncreaseAnimationData quick;
    quick.ShowingSignleUnitDuration = 0.1f;
    quick.HidingUnitsMovementDuration = 0.1f;  // d = 0.2: its count-up begins at 1.7
    w.manager->AddUnits("coins", 50, &quick);
    BurstRecorder rec(w, {});
    rec.RunUntil(3);

    double jump = *rec.First([](const BurstFrame& f) { return f.label == "150"; });
    EXPECT_GE(jump, 1.7 - 1e-6);
    EXPECT_LE(jump, 1.7 + 2 * kDt);
    int before = std::stoi(rec.At(jump - kDt).label);
    EXPECT_GT(before, 0);
    EXPECT_LT(before, 100);  // the first count-up was still on its way
    for (auto& f : rec.Frames())
        if (f.t >= jump) {
            EXPECT_EQ(f.label, "150") << f.t;  // the first one was stopped
        }
    EXPECT_FALSE(w.Burst().IsBarCountAnimationPlaying());
}

TEST(BarCountUp, AGainDuringTheFirstDelayCountsOnFromTheNumberOnDisplay) {
    CoinWorld w;
    w.manager->AddUnits("coins", 100);  // waits until 1.25
    w.RunUntil(0.5);
    w.manager->AddUnits("coins", 50);  // five icons: waits until 1.75, then counts for 0.53
    BurstRecorder rec(w, {});
    rec.RunUntil(3);

    int previous = 0;
    for (auto& f : rec.Frames()) {
        if (f.label == "150") break;
        ASSERT_TRUE(IsWhole(f.label)) << f.label;
        int v = std::stoi(f.label);
        EXPECT_GE(v, previous) << f.t;  // never back to an older start
        previous = v;
    }
    EXPECT_GT(previous, 100);  // the second count-up took over below 100 and went on above it
    double end = *rec.First([](const BurstFrame& f) { return f.label == "150"; });
    EXPECT_GE(end, 1.75 + 0.53 - 1e-6);
    EXPECT_LE(end, 1.75 + 0.53 + 2 * kDt + 1e-6);
    EXPECT_NE(rec.At(2.2).label, "100");  // the first one's end never came
    EXPECT_TRUE(rec.At(2.2).countPlaying);
}

TEST(BarAnimation, AGainOnAnInactiveHostIsReportedAndShownAtOnce) {
    CoinWorld w;
    w.managerObject->SetActive(false);  // its routines cannot run
    casualtest::BurstRecorder rec(w, {});
    engine::LogCapture cap;
    w.manager->AddUnits("coins", 40);
    EXPECT_TRUE(cap.ContainsSubstring("no active host"));
    EXPECT_EQ(w.label->text, "40");
    EXPECT_TRUE(w.Pool().TakenUnits().empty());
    EXPECT_FLOAT_EQ(w.Stored(), 40.f);
}
