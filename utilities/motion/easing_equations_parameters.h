// EasingEquationsParameters: the tunable parameters of every easing family, always all four
// (each held by value, so a curve never finds its record missing). Usually set by designers
// inside a component's EasingType field. A single-record constructor defaults the other three.
#pragma once
#include "utilities/motion/easing_parameters.h"

namespace ZUtilities {

struct EasingEquationsParameters {
    CustomParameters Custom;
    EaseInOutParameters EaseInOut;
    EaseInOutBackParameters EaseInOutBack;
    EaseInOutElasticParameters EaseInOutElastic;

    EasingEquationsParameters() = default;
    explicit EasingEquationsParameters(CustomParameters custom) : Custom(std::move(custom)) {}
    explicit EasingEquationsParameters(EaseInOutParameters easeInOut) : EaseInOut(easeInOut) {}
    explicit EasingEquationsParameters(EaseInOutBackParameters easeInOutBack)
        : EaseInOutBack(easeInOutBack) {}
    explicit EasingEquationsParameters(EaseInOutElasticParameters easeInOutElastic)
        : EaseInOutElastic(easeInOutElastic) {}
    EasingEquationsParameters(CustomParameters custom, EaseInOutParameters easeInOut,
                              EaseInOutBackParameters easeInOutBack,
                              EaseInOutElasticParameters easeInOutElastic)
        : Custom(std::move(custom)),
          EaseInOut(easeInOut),
          EaseInOutBack(easeInOutBack),
          EaseInOutElastic(easeInOutElastic) {}

    static void Reflect(engine::RecordBuilder<EasingEquationsParameters>& r) {
        r.Field("Custom", &EasingEquationsParameters::Custom)
            .Field("EaseInOut", &EasingEquationsParameters::EaseInOut)
            .Field("EaseInOutBack", &EasingEquationsParameters::EaseInOutBack)
            .Field("EaseInOutElastic", &EasingEquationsParameters::EaseInOutElastic);
    }
};

}  // namespace ZUtilities
