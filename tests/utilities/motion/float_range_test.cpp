// FloatRange: interpolation without clamp, clamped normalization, inclusive range test, random picks.
#include "utilities/motion/float_range.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/random.h"

using ZUtilities::FloatRange;

// Checks a float interval by worked numbers, on an empty interval and with many random draws.
// Evaluate maps a fraction to a value and may leave the interval, while GetNormalizedValue goes
// the other way and stays within 0 to 1. The random test relies on a fixed seed, which makes its
// coverage limits repeatable.
TEST(FloatRange, WorkedValues) {
    FloatRange r(2, 4);
    EXPECT_EQ(r.Evaluate(1.5f), 5.f);  // no clamp
    EXPECT_EQ(r.Evaluate(-0.5f), 1.f);
    EXPECT_EQ(r.Evaluate(0.25f), 2.5f);
    // (5 - 2) / (4 - 2) = 1.5 before the clamp.
    EXPECT_EQ(r.GetNormalizedValue(5.f), 1.f);  // clamped
    EXPECT_EQ(r.GetNormalizedValue(1.f), 0.f);
    EXPECT_EQ(r.GetNormalizedValue(3.f), 0.5f);
    EXPECT_TRUE(r.IsInRange(4.f));
    EXPECT_TRUE(r.IsInRange(2.f));
    EXPECT_FALSE(r.IsInRange(4.0001f));
    EXPECT_FALSE(r.IsInRange(1.9999f));
}

TEST(FloatRange, EmptyRangeNormalizesWithoutDividingByZero) {
    engine::LogCapture cap;
    FloatRange r(3, 3);
    // On an empty range a value at or below the point gives 0 and one above it gives 1. Each of
    // the three calls logs its own error.
    EXPECT_EQ(r.GetNormalizedValue(2.f), 0.f);
    EXPECT_EQ(r.GetNormalizedValue(3.f), 0.f);
    EXPECT_EQ(r.GetNormalizedValue(4.f), 1.f);
    EXPECT_EQ(cap.ErrorCount(), 3);
    EXPECT_TRUE(cap.Contains("FloatRange: cannot normalize 3 on the empty range 3 to 3"));
}

TEST(FloatRange, RandomValuesStayInsideAndCoverTheRange) {
    engine::Random::Seed(7);
    FloatRange r(-1, 3);
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float lo = 10, hi = -10;
    for (int i = 0; i < 5000; ++i) {
        float v = r.GetRandomValue();
        ASSERT_TRUE(r.IsInRange(v)) << v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 2.99f);

    FloatRange reversed(5, 1);  // nothing requires Min <= Max; values still lie between the two
    for (int i = 0; i < 200; ++i) {
        float v = reversed.GetRandomValue();
        EXPECT_GE(v, 1.f);
        EXPECT_LE(v, 5.f);
    }
    EXPECT_EQ(FloatRange(2, 2).GetRandomValue(), 2.f);
}
