// Easing curves: worked values, end points, branch boundaries and the dispatcher.
#include "utilities/motion/motion_equations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "tests/support/scene_fields.h"
#include "utilities/motion/easing_type.h"

using namespace ZUtilities;
using M = MotionEquations;

namespace {
// Pins the easing curves to hand-computed numbers and checks how their parameters are chosen and
// loaded. Single values go into a table of Points that Check evaluates one by one; properties over
// a range, such as fixed ends, finite results and oscillation counts, are tested in loops. The
// dispatcher test compares GetEaseFloat with direct calls of the curves, so it relies on the
// worked values for their correctness. The last tests cover the parameter records and reading them
// from JSON.
struct Point {
    const char* what;
    std::function<float()> eval;
    float expected;
    // Zero asks for exact equality, which suits results made of powers of two such as 0.875; other
    // values are an absolute margin.
    float tolerance;
};

void Check(std::initializer_list<Point> points) {
    for (const Point& p : points) {
        float got = p.eval();
        if (p.tolerance == 0.f)
            EXPECT_EQ(got, p.expected) << p.what;
        else
            EXPECT_NEAR(got, p.expected, p.tolerance) << p.what;
    }
}
}  // namespace

// EaseOut is 1 - (1 - t)^n, so power 3 at 0.5 gives 1 - 0.125 = 0.875. EaseInOut fits the curve
// into half the range: at 0.25 with power 2 it is 0.5 * 0.5^2 = 0.125. EaseInBack(0.5, 1.5) is
// 0.25 * (2.5 * 0.5 - 1.5) = -0.0625, and EaseOutBack mirrors it to 1.0625.
TEST(MotionEquations, WorkedValues) {
    Check({
        {"EaseIn(0.5, 2)", [] { return M::EaseIn(0.5f, 2); }, 0.25f, 0},
        {"EaseOut(0.5, 2)", [] { return M::EaseOut(0.5f, 2); }, 0.75f, 0},
        {"EaseOut(0.5, 3) mirrors the odd power", [] { return M::EaseOut(0.5f, 3); }, 0.875f, 0},
        {"EaseIn(0.5, 3)", [] { return M::EaseIn(0.5f, 3); }, 0.125f, 0},
        {"EaseInOut(0.25, 2)", [] { return M::EaseInOut(0.25f, 2); }, 0.125f, 0},
        {"EaseInOut(0.75, 2)", [] { return M::EaseInOut(0.75f, 2); }, 0.875f, 0},
        {"EaseInBack(0.5, 1.5) dips below 0", [] { return M::EaseInBack(0.5f, 1.5f); }, -0.0625f, 0},
        {"EaseOutBack(0.5, 1.5) overshoots", [] { return M::EaseOutBack(0.5f, 1.5f); }, 1.0625f, 0},
        // k = 1.525 * 1.5 = 2.2875; v = 0.5: 0.5 * 0.25 * (3.2875 * 0.5 - 2.2875) = -0.08046875
        {"EaseInOutBack(0.25, 1.5)", [] { return M::EaseInOutBack(0.25f, 1.5f); }, -0.08046875f, 1e-6f},
        {"EaseInOutBack(0.75, 1.5)", [] { return M::EaseInOutBack(0.75f, 1.5f); }, 1.08046875f, 1e-6f},
        {"EaseInOutBack(0.5, m)", [] { return M::EaseInOutBack(0.5f, 1.5f); }, 0.5f, 1e-6f},
        // p = 0.5, s = 0.125: 1 + 2^-5 * sin((0.5 - 0.125) * 4pi) = 1 + sin(1.5pi) / 32
        {"EaseOutElastic(0.5, 0.5)", [] { return M::EaseOutElastic(0.5f, 0.5f); }, 1.f - 1.f / 32.f, 1e-6f},
        // u = -0.5: -(2^-5 * sin((-0.625) * 4pi)) = -(sin(-2.5pi) / 32) = 1/32
        {"EaseInElastic(0.5, 0.5)", [] { return M::EaseInElastic(0.5f, 0.5f); }, 1.f / 32.f, 1e-6f},
        {"EaseInOutElastic(0.5, m)", [] { return M::EaseInOutElastic(0.5f, 0.5f); }, 0.5f, 1e-6f},
        {"EaseInOutElastic(0.5, 0.3)", [] { return M::EaseInOutElastic(0.5f, 0.3f); }, 0.5f, 1e-6f},
        {"EaseOutBounce(0.2)", [] { return M::EaseOutBounce(0.2f); }, 7.5625f * 0.04f, 1e-6f},
        {"EaseInBounce(0.8) = 1 - EaseOutBounce(0.2)", [] { return M::EaseInBounce(0.8f); }, 1.f - 0.3025f,
         1e-6f},
        {"EaseInOutBounce(0.5)", [] { return M::EaseInOutBounce(0.5f); }, 0.5f, 0},
        // (1 - EaseOutBounce(0.5)) / 2; 0.5 lies on the second piece: 7.5625 * (0.5 - 6/11)^2 + 0.75
        // = 7.5625 / 484 + 0.75 = 0.765625, so (1 - 0.765625) / 2 = 0.1171875
        {"EaseInOutBounce(0.25)", [] { return M::EaseInOutBounce(0.25f); }, 0.1171875f, 1e-6f},
        {"Linear(1.7) is not clamped", [] { return M::Linear(1.7f); }, 1.7f, 0},
        {"EaseIn(1.5, 2) is not clamped", [] { return M::EaseIn(1.5f, 2); }, 2.25f, 0},
    });
}

TEST(MotionEquations, EaseInOutIsExactlyHalfAtTheMiddleForEveryPower) {
    // Twice 0.5 is exactly 1, and 1 to any power stays 1, so half of it is 0.5 without rounding.
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(M::EaseInOut(0.5f, n), 0.5f) << n;
}

TEST(MotionEquations, EveryCurveMapsZeroToZeroAndOneToOne) {
    EasingEquationsParameters defaults;
    // Types 0 to 13 are the ones GetEaseFloat knows, Custom among them. The margin is for curves
    // such as the bounce, whose value at 1 is a rounded sum.
    for (int type = 0; type <= 13; ++type) {
        EXPECT_NEAR(M::GetEaseFloat(0.f, MotionType(type), defaults), 0.f, 1e-6f) << type;
        EXPECT_NEAR(M::GetEaseFloat(1.f, MotionType(type), defaults), 1.f, 1e-6f) << type;
    }
    for (float m : {0.1f, 0.3f, 0.5f, 0.9f}) {  // the explicit end test makes these exact
        EXPECT_EQ(M::EaseOutElastic(0.f, m), 0.f);
        EXPECT_EQ(M::EaseOutElastic(1.f, m), 1.f);
        EXPECT_EQ(M::EaseInElastic(0.f, m), 0.f);
        EXPECT_EQ(M::EaseInElastic(1.f, m), 1.f);
        EXPECT_EQ(M::EaseInOutElastic(0.f, m), 0.f);
        EXPECT_EQ(M::EaseInOutElastic(1.f, m), 1.f);
    }
    for (int n = 2; n <= 25; ++n) {
        EXPECT_EQ(M::EaseOut(1.f, n), 1.f);
        EXPECT_EQ(M::EaseOut(0.f, n), 0.f);
    }
}

TEST(MotionEquations, BounceBreakpointsBelongToTheNextPieceAndTouchOne) {
    // Each piece ends at 1 on its upper breakpoint, and the next one starts there at 1 too.
    for (float b : {0.36363637f, 0.72727275f, 0.90909094f}) {
        // nextafter gives the largest float below b, which still falls in the lower piece. At the
        // first breakpoint that piece reaches 7.5625 * (4/11)^2 = 1.
        EXPECT_NEAR(M::EaseOutBounce(std::nextafter(b, 0.f)), 1.f, 1e-5f) << b;
        EXPECT_NEAR(M::EaseOutBounce(b), 1.f, 1e-5f) << b;
    }
    // Between breakpoints the pieces dip to their floors: 0.75, 0.9375, 0.984375.
    EXPECT_FLOAT_EQ(M::EaseOutBounce(0.54545456f), 0.75f);
    // Each floor lies where the squared term vanishes, halfway between breakpoints: 9/11 here,
    // between 8/11 and 10/11.
    EXPECT_FLOAT_EQ(M::EaseOutBounce(0.8181818f), 0.9375f);
    EXPECT_FLOAT_EQ(M::EaseOutBounce(0.95454544f), 0.984375f);
    // On a breakpoint the value is the next piece's (the comparisons are strict). At 0.72727275 the
    // two pieces differ in the last bit (1 against 0.99999994), which tells them apart.
    const float u = 0.72727275f - 0.8181818f;
    EXPECT_EQ(M::EaseOutBounce(0.72727275f), 7.5625f * u * u + 0.9375f);
    EXPECT_NE(M::EaseOutBounce(0.72727275f), 1.f);
    EXPECT_NEAR(M::EaseOutBounce(1.f), 1.f, 1e-6f);
}

TEST(MotionEquations, LargerElasticityMeansMoreOscillations) {
    // Counts how often the curve crosses 1. The period is 1 - m; the first crossing comes a
    // quarter period in and the next ones half a period apart. So m = 0.5 crosses at 0.125, 0.375,
    // 0.625 and 0.875, while 0.8 gives ten crossings and 0.2 gives two.
    auto signChanges = [](float m) {
        int changes = 0;
        float prev = M::EaseOutElastic(0.001f, m) - 1.f;
        // Stops short of t = 1, where the curve is exactly 1: a difference of 0 counts as not
        // negative and would add a fifth change for m = 0.5.
        for (int i = 2; i < 1000; ++i) {
            float v = M::EaseOutElastic(i / 1000.f, m) - 1.f;
            if ((v < 0) != (prev < 0)) ++changes;
            prev = v;
        }
        return changes;
    };
    EXPECT_EQ(signChanges(0.5f), 4);  // two full oscillations
    EXPECT_GT(signChanges(0.8f), signChanges(0.5f));
    EXPECT_LT(signChanges(0.2f), signChanges(0.5f));
}

TEST(MotionEquations, ElasticityOfOneStaysFinite) {
    // A period of 0 would divide by zero; the curves fall back to the plain exponential envelope.
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        EXPECT_TRUE(std::isfinite(M::EaseOutElastic(t, 1.f))) << t;
        EXPECT_TRUE(std::isfinite(M::EaseInElastic(t, 1.f))) << t;
        EXPECT_TRUE(std::isfinite(M::EaseInOutElastic(t, 1.f))) << t;
    }
    // With the sine gone, 2^(-10 * 0.1) = 0.5 remains: the ease-out is 1 - 0.5, and the ease-in at
    // 0.9 is its mirror.
    EXPECT_FLOAT_EQ(M::EaseOutElastic(0.1f, 1.f), 0.5f);
    EXPECT_FLOAT_EQ(M::EaseInElastic(0.9f, 1.f), 0.5f);
    EXPECT_FLOAT_EQ(M::EaseInOutElastic(0.5f, 1.f), 0.5f);
}

TEST(MotionEquations, GetEaseFloatReadsTheFamilyParameterAndRejectsUnknownTypes) {
    // Each value differs from its default (2, 1.5 and 0.5), so a case that ignored p would give a
    // different number.
    EasingEquationsParameters p(CustomParameters(), EaseInOutParameters(3), EaseInOutBackParameters(2.f),
                                EaseInOutElasticParameters(0.3f));
    // Not 0.5, where the ease-in-out curves return 0.5 whatever their parameter.
    const float t = 0.4f;
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseIn, p), M::EaseIn(t, 3));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseOut, p), M::EaseOut(t, 3));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseInOut, p), M::EaseInOut(t, 3));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseInBack, p), M::EaseInBack(t, 2.f));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseOutBack, p), M::EaseOutBack(t, 2.f));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseInOutBack, p), M::EaseInOutBack(t, 2.f));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseInElastic, p), M::EaseInElastic(t, 0.3f));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseOutElastic, p), M::EaseOutElastic(t, 0.3f));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseInOutElastic, p), M::EaseInOutElastic(t, 0.3f));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseInBounce, p), M::EaseInBounce(t));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseOutBounce, p), M::EaseOutBounce(t));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::EaseInOutBounce, p), M::EaseInOutBounce(t));
    EXPECT_EQ(M::GetEaseFloat(t, MotionType::Linear, p), t);
    for (int bad : {14, -1, 100}) EXPECT_EQ(M::GetEaseFloat(t, MotionType(bad), p), 0.f) << bad;
}

TEST(MotionEquations, DefaultCustomCurveIsTheStraightLine) {
    EasingEquationsParameters p;
    // A curve with flat ends could also run through 0, 0.5 and 1, so 21 points are compared.
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.f;
        EXPECT_NEAR(M::GetEaseFloat(t, MotionType::Custom, p), t, 1e-6f) << t;
    }
}

TEST(EasingParameters, ConstructorsDefaultTheOtherRecords) {
    EasingEquationsParameters none;
    EXPECT_EQ(none.EaseInOut.EasingPower, 2);
    EXPECT_EQ(none.EaseInOutBack.BackPower, 1.5f);
    EXPECT_EQ(none.EaseInOutElastic.ElasticityPower, 0.5f);
    ASSERT_EQ(none.Custom.Curve.Keys.size(), 2u);

    EasingEquationsParameters power{EaseInOutParameters(7)};
    EXPECT_EQ(power.EaseInOut.EasingPower, 7);
    EXPECT_EQ(power.EaseInOutBack.BackPower, 1.5f);
    EasingEquationsParameters back{EaseInOutBackParameters(3.f)};
    EXPECT_EQ(back.EaseInOutBack.BackPower, 3.f);
    EXPECT_EQ(back.EaseInOut.EasingPower, 2);
    EasingEquationsParameters elastic{EaseInOutElasticParameters(0.8f)};
    EXPECT_EQ(elastic.EaseInOutElastic.ElasticityPower, 0.8f);
    EXPECT_EQ(elastic.EaseInOutBack.BackPower, 1.5f);
    // Falls from 1 to 0, so a value of 1 at time 0 cannot come from the default curve.
    EasingEquationsParameters custom{CustomParameters(KeyframeCurve({Keyframe(0, 1), Keyframe(1, 0)}))};
    EXPECT_EQ(custom.Custom.Curve.Evaluate(0.f), 1.f);
    EXPECT_EQ(custom.EaseInOutElastic.ElasticityPower, 0.5f);

    EasingType type;
    EXPECT_EQ(type.Easing, MotionType::EaseIn);
    EasingType chosen(MotionType::EaseOut, EasingEquationsParameters(EaseInOutParameters(3)));
    // 1 - 0.5^3 = 0.875 needs both arguments: power 2 would give 0.75, and EaseIn 0.125.
    EXPECT_EQ(chosen.Ease(0.5f), 0.875f);
}

TEST(EasingParameters, SceneDataConfiguresAnEasingType) {
    testsupport::SceneFields data;
    EasingType type;
    // The JSON names only the parts to change. Its last key has the value 2 so that the loaded
    // curve can be told from the default, which ends at 1.
    ASSERT_TRUE(data.Read(type, engine::Json::parse(R"({
        "Easing": "EaseOutBack",
        "Parameters": { "EaseInOutBack": { "BackPower": 2.5 }, "EaseInOut": { "EasingPower": 4 },
                        "Custom": { "Curve": { "Keys": [ {"Time": 0, "Value": 0}, {"Time": 1, "Value": 2} ] } } }
    })")));
    EXPECT_TRUE(data.errors.empty());
    EXPECT_EQ(type.Easing, MotionType::EaseOutBack);
    EXPECT_EQ(type.Parameters.EaseInOutBack.BackPower, 2.5f);
    EXPECT_EQ(type.Parameters.EaseInOut.EasingPower, 4);
    EXPECT_EQ(type.Parameters.EaseInOutElastic.ElasticityPower, 0.5f);  // untouched record keeps its default
    EXPECT_EQ(type.Parameters.Custom.Curve.Evaluate(1.f), 2.f);

    EasingType byNumber;
    ASSERT_TRUE(data.Read(byNumber, engine::Json::parse(R"({"Easing": 12})")));
    EXPECT_EQ(byNumber.Easing, MotionType::EaseOutBounce);

    // A name that is not in the enum fails the read, adds an error and leaves Easing as the number
    // 12 set it.
    EXPECT_FALSE(data.Read(byNumber, engine::Json::parse(R"({"Easing": "EaseSideways"})")));
    EXPECT_FALSE(data.errors.empty());
    EXPECT_EQ(byNumber.Easing, MotionType::EaseOutBounce);
}
