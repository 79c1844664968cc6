// The four parameter records of the easing families, one field each, held by value inside
// EasingEquationsParameters. The in, out and in-out curves of a family all read the same record
// (named after the in-out curve). The one-argument constructors store their argument.
#pragma once
#include "platform/core/field_codec.h"
#include "utilities/motion/keyframe_curve.h"

namespace ZUtilities {

struct CustomParameters {
    KeyframeCurve Curve = KeyframeCurve::Linear01();  // straight line through (0, 0) and (1, 1)
    CustomParameters() = default;
    explicit CustomParameters(KeyframeCurve curve) : Curve(std::move(curve)) {}
    static void Reflect(engine::RecordBuilder<CustomParameters>& r) {
        r.Field("Curve", &CustomParameters::Curve);
    }
};

struct EaseInOutParameters {
    int EasingPower = 2;  // the editor offers 2 to 25
    EaseInOutParameters() = default;
    explicit EaseInOutParameters(int easingPower) : EasingPower(easingPower) {}
    static void Reflect(engine::RecordBuilder<EaseInOutParameters>& r) {
        r.Field("EasingPower", &EaseInOutParameters::EasingPower);
    }
};

struct EaseInOutBackParameters {
    float BackPower = 1.5f;  // overshoot; not limited
    EaseInOutBackParameters() = default;
    explicit EaseInOutBackParameters(float backPower) : BackPower(backPower) {}
    static void Reflect(engine::RecordBuilder<EaseInOutBackParameters>& r) {
        r.Field("BackPower", &EaseInOutBackParameters::BackPower);
    }
};

struct EaseInOutElasticParameters {
    float ElasticityPower = 0.5f;  // the editor offers 0.1 to 0.9; larger means more oscillations
    EaseInOutElasticParameters() = default;
    explicit EaseInOutElasticParameters(float elasticityPower) : ElasticityPower(elasticityPower) {}
    static void Reflect(engine::RecordBuilder<EaseInOutElasticParameters>& r) {
        r.Field("ElasticityPower", &EaseInOutElasticParameters::ElasticityPower);
    }
};

}  // namespace ZUtilities
