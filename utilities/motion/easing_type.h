// EasingType: the curve choice a component stores as a designer-set field, a MotionType with
// the parameters it reads. The record owns its parameters.
#pragma once
#include "utilities/motion/easing_equations_parameters.h"
#include "utilities/motion/motion_equations.h"
#include "utilities/motion/motion_type.h"

namespace ZUtilities {

struct EasingType {
    MotionType Easing = MotionType::EaseIn;
    EasingEquationsParameters Parameters;

    EasingType() = default;
    EasingType(MotionType easing, EasingEquationsParameters parameters)
        : Easing(easing), Parameters(std::move(parameters)) {}

    // GetEaseFloat(t, Easing, Parameters).
    float Ease(float t) const { return MotionEquations::GetEaseFloat(t, Easing, Parameters); }

    static void Reflect(engine::RecordBuilder<EasingType>& r) {
        r.Field("Easing", &EasingType::Easing).Field("Parameters", &EasingType::Parameters);
    }
};

}  // namespace ZUtilities
