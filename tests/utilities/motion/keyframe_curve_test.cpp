// The keyframed curve behind the Custom easing: Hermite segments, held ends, stepped keys.
#include "utilities/motion/keyframe_curve.h"

#include <gtest/gtest.h>

#include <cmath>

using ZUtilities::Keyframe;
using ZUtilities::KeyframeCurve;

// Evaluates keyframe curves at, between and beyond their keys and compares the results with values
// worked out by hand. A curve can be built from a key list or grown with AddKey, which keeps the
// keys in the time order that the segment search depends on. Tangents shape a segment, and an
// infinite one turns it into a step.
TEST(KeyframeCurve, EmptyAndSingleKeyCurvesAreConstant) {
    KeyframeCurve empty;
    EXPECT_EQ(empty.Evaluate(0.3f), 0.f);
    KeyframeCurve one({Keyframe(0.5f, 4.f)});
    EXPECT_EQ(one.Evaluate(-2.f), 4.f);
    EXPECT_EQ(one.Evaluate(9.f), 4.f);
}

TEST(KeyframeCurve, HoldsTheEndValuesOutsideItsKeys) {
    KeyframeCurve c({Keyframe(0, 1, 0, 0), Keyframe(2, 3, 0, 0)});
    EXPECT_EQ(c.Evaluate(-1.f), 1.f);
    EXPECT_EQ(c.Evaluate(5.f), 3.f);
    // NaN compares false with everything; the expected result is the first key's value, not NaN.
    EXPECT_EQ(c.Evaluate(std::nanf("")), 1.f);
}

TEST(KeyframeCurve, FlatTangentsGiveASmoothStepBetweenKeys) {
    KeyframeCurve c({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0)});
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
    // At u = 0.25 this is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(c.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);  // 3u^2 - 2u^3
}

TEST(KeyframeCurve, PicksTheSegmentAndScalesTangentsByItsLength) {
    // Three keys on the line y = 2x; slopes of 2 keep every segment on the line.
    KeyframeCurve c({Keyframe(0, 0, 2, 2), Keyframe(1, 2, 2, 2), Keyframe(3, 6, 2, 2)});
    // t = 1 falls on a shared key. The last segment is 2 long, so its slopes must be scaled by 2
    // before use or 1.5 and 2.75 would leave the line.
    for (float t : {0.2f, 0.9f, 1.f, 1.5f, 2.75f}) EXPECT_NEAR(c.Evaluate(t), 2 * t, 1e-5f) << t;
}

TEST(KeyframeCurve, InfiniteTangentHoldsTheValueUntilTheNextKey) {
    float inf = INFINITY;
    KeyframeCurve c({Keyframe(0, 1, 0, inf), Keyframe(1, 5, inf, 0)});
    EXPECT_EQ(c.Evaluate(0.99f), 1.f);
    EXPECT_EQ(c.Evaluate(1.f), 5.f);
}

TEST(KeyframeCurve, AddKeyKeepsTimeOrderAndReplacesSameTime) {
    KeyframeCurve c;
    c.AddKey(Keyframe(1, 10));
    c.AddKey(Keyframe(0, 0));
    c.AddKey(Keyframe(0.5f, 3));
    c.AddKey(Keyframe(0.5f, 4));
    // Four calls leave three keys, because the second key at 0.5 replaced the first and its value
    // 4 is what remains.
    ASSERT_EQ(c.Keys.size(), 3u);
    EXPECT_EQ(c.Keys[0].Time, 0.f);
    EXPECT_EQ(c.Keys[1].Value, 4.f);
    EXPECT_EQ(c.Keys[2].Time, 1.f);
}
