/*
 * Evaluates each easing curve in closed form, with GetEaseFloat choosing the curve and handing it
 * its family's parameter. The in-out curves squeeze an in half and an out half into half the time
 * and height, meeting at 0.5. The bounce curves all derive from EaseOutBounce, so a change to its
 * pieces shows in all three.
 */
#include "utilities/motion/motion_equations.h"

#include <cmath>

namespace ZUtilities {

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kBackInOutFactor = 1.525f;
// This is 2.75 squared, so the first parabola reaches exactly 1 at t = 1/2.75. Changing it alone
// would open jumps between the bounce pieces.
constexpr float kBounceCurvature = 7.5625f;

float Pow(float base, int power) {
    // The base may be negative, as in EaseOut; std::pow gives a real result there because the
    // exponent is a whole number.
    return std::pow(base, static_cast<float>(power));
}
}  // namespace

float MotionEquations::Custom(float t, const KeyframeCurve& curve) {
    return curve.Evaluate(t);
}

float MotionEquations::Linear(float t) {
    return t;
}

float MotionEquations::EaseIn(float t, int power) {
    return Pow(t, power);
}

float MotionEquations::EaseOut(float t, int power) {
    // t - 1 is negative before the end, so an odd power would overshoot without fabs: at t = 0.5
    // and power 3 the result is 1 - 0.125 = 0.875, not 1.125.
    return 1.f - std::fabs(Pow(t - 1.f, power));
}

float MotionEquations::EaseInOut(float t, int power) {
    if (t < 0.5f) return EaseIn(2.f * t, power) * 0.5f;
    return 0.5f + EaseOut(2.f * t - 1.f, power) * 0.5f;
}

float MotionEquations::EaseInBack(float t, float magnitude) {
    // Negative while t is below magnitude / (magnitude + 1), which is the pull back before the
    // start. Magnitude 1.5 dips until t = 0.6 and gives -0.0625 at t = 0.5.
    return t * t * ((magnitude + 1.f) * t - magnitude);
}

float MotionEquations::EaseOutBack(float t, float magnitude) {
    const float u = t - 1.f;
    return 1.f + u * u * ((magnitude + 1.f) * u + magnitude);
}

float MotionEquations::EaseInOutBack(float t, float magnitude) {
    // Each half is drawn at half height, which also halves its overshoot; the raised magnitude
    // counters that, 1.5 becoming 2.2875.
    const float k = kBackInOutFactor * magnitude;
    const float v = 2.f * t;
    if (v < 1.f) return 0.5f * v * v * ((k + 1.f) * v - k);
    const float w = v - 2.f;
    return 0.5f * (w * w * ((k + 1.f) * w + k) + 2.f);
}

float MotionEquations::EaseInElastic(float t, float magnitude) {
    // The envelope is still 2^-10, about 0.001, at the far end, so the exact ends are returned
    // directly.
    if (t == 0.f || t == 1.f) return t;
    const float p = 1.f - magnitude;
    const float u = t - 1.f;
    if (p == 0.f) return std::exp2(10.f * u);
    // A quarter of the period p. It puts the sine at -1 when u is 0, so the curve arrives at 1;
    // magnitude 0.5 gives p = 0.5 and s = 0.125.
    const float s = p / kTwoPi * kHalfPi;
    return -(std::exp2(10.f * u) * std::sin((u - s) * kTwoPi / p));
}

float MotionEquations::EaseOutElastic(float t, float magnitude) {
    if (t == 0.f || t == 1.f) return t;
    const float p = 1.f - magnitude;
    if (p == 0.f) return 1.f - std::exp2(-10.f * t);
    const float s = p / kTwoPi * kHalfPi;
    return 1.f + std::exp2(-10.f * t) * std::sin((t - s) * kTwoPi / p);
}

float MotionEquations::EaseInOutElastic(float t, float magnitude) {
    if (t == 0.f || t == 1.f) return t;
    const float p = 1.f - magnitude;
    // Runs from -1 to 1 and is 0 at the middle, where the growing and the decaying half both give
    // 0.5.
    const float u = 2.f * t - 1.f;
    if (p == 0.f) {
        if (2.f * t < 1.f) return 0.5f * std::exp2(10.f * u);
        return 1.f - 0.5f * std::exp2(-10.f * u);
    }
    const float s = p / kTwoPi * kHalfPi;
    if (2.f * t < 1.f) return -0.5f * std::exp2(10.f * u) * std::sin((u - s) * kTwoPi / p);
    return 1.f + 0.5f * std::exp2(-10.f * u) * std::sin((u - s) * kTwoPi / p);
}

float MotionEquations::EaseOutBounce(float t) {
    // Breakpoints 1/2.75, 2/2.75 and 2.5/2.75; a t on a breakpoint belongs to the next piece.
    if (t < 0.36363637f) return kBounceCurvature * t * t;
    if (t < 0.72727275f) {
        // Measured from the middle of this piece, the low point of the bounce at 0.75. At both
        // edges the parabola adds 0.25 and touches 1; the later pieces do the same with 0.0625 and
        // 0.015625.
        const float u = t - 0.54545456f;
        return kBounceCurvature * u * u + 0.75f;
    }
    if (t < 0.90909094f) {
        const float u = t - 0.8181818f;
        return kBounceCurvature * u * u + 0.9375f;
    }
    const float u = t - 0.95454544f;
    return kBounceCurvature * u * u + 0.984375f;
}

float MotionEquations::EaseInBounce(float t) {
    // The same bounce turned round in time and value, so the small bounces come first.
    return 1.f - EaseOutBounce(1.f - t);
}

float MotionEquations::EaseInOutBounce(float t) {
    if (t < 0.5f) return (1.f - EaseOutBounce(1.f - 2.f * t)) * 0.5f;
    return 0.5f + EaseOutBounce(2.f * t - 1.f) * 0.5f;
}

float MotionEquations::GetEaseFloat(float t, MotionType type, const EasingEquationsParameters& p) {
    switch (type) {
        case MotionType::Custom:
            return Custom(t, p.Custom.Curve);
        case MotionType::Linear:
            return Linear(t);
        case MotionType::EaseIn:
            return EaseIn(t, p.EaseInOut.EasingPower);
        case MotionType::EaseOut:
            return EaseOut(t, p.EaseInOut.EasingPower);
        case MotionType::EaseInOut:
            return EaseInOut(t, p.EaseInOut.EasingPower);
        case MotionType::EaseInBack:
            return EaseInBack(t, p.EaseInOutBack.BackPower);
        case MotionType::EaseOutBack:
            return EaseOutBack(t, p.EaseInOutBack.BackPower);
        case MotionType::EaseInOutBack:
            return EaseInOutBack(t, p.EaseInOutBack.BackPower);
        case MotionType::EaseInElastic:
            return EaseInElastic(t, p.EaseInOutElastic.ElasticityPower);
        case MotionType::EaseOutElastic:
            return EaseOutElastic(t, p.EaseInOutElastic.ElasticityPower);
        case MotionType::EaseInOutElastic:
            return EaseInOutElastic(t, p.EaseInOutElastic.ElasticityPower);
        case MotionType::EaseInBounce:
            return EaseInBounce(t);
        case MotionType::EaseOutBounce:
            return EaseOutBounce(t);
        case MotionType::EaseInOutBounce:
            return EaseInOutBounce(t);
        default:
            // An unlisted type gives 0 even at t = 1, so it never reaches the end value.
            return 0.f;
    }
}

}  // namespace ZUtilities
