// MotionEquations: the shared easing curves, pure functions of the linear progress t (normally
// 0 to 1, never clamped) in single precision. Every running motion calls them each frame, so
// they hold no state and allocate nothing; GetEaseFloat picks a curve by its MotionType and
// reads its parameter from the given record. All curves map 0 to 0 and 1 to 1 (the custom curve
// only when its keys say so).
#pragma once
#include "utilities/motion/easing_equations_parameters.h"
#include "utilities/motion/keyframe_curve.h"
#include "utilities/motion/motion_type.h"

namespace ZUtilities {

class MotionEquations {
  public:
    static float Custom(float t, const KeyframeCurve& curve);
    static float Linear(float t);

    static float EaseIn(float t, int power);
    static float EaseOut(float t, int power);  // the mirror of EaseIn for odd and even powers
    static float EaseInOut(float t, int power);

    static float EaseInBack(float t, float magnitude);
    static float EaseOutBack(float t, float magnitude);
    static float EaseInOutBack(float t, float magnitude);

    // A magnitude of exactly 1 leaves no period; the curve then falls back to the exponential
    // envelope without oscillation instead of producing NaN.
    static float EaseInElastic(float t, float magnitude);
    static float EaseOutElastic(float t, float magnitude);
    static float EaseInOutElastic(float t, float magnitude);

    static float EaseInBounce(float t);
    static float EaseOutBounce(float t);
    static float EaseInOutBounce(float t);

    // The curve `type` at t with its parameter from p; 0 for a value outside 0 to 13.
    static float GetEaseFloat(float t, MotionType type, const EasingEquationsParameters& p);
};

}  // namespace ZUtilities
