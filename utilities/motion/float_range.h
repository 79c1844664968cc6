// FloatRange: a minimum and maximum pair (a designer-set record) with a random pick, a range
// test and interpolation. Nothing requires Min <= Max; a range left unset is 0 to 0.
#pragma once
#include "platform/core/field_codec.h"

namespace ZUtilities {

struct FloatRange {
    float Min = 0;
    float Max = 0;

    FloatRange() = default;
    FloatRange(float min, float max) : Min(min), Max(max) {}

    // Uniform from the shared generator, both ends included (also when Min > Max).
    float GetRandomValue() const;
    // Min <= num <= Max.
    bool IsInRange(float num) const { return Min <= num && num <= Max; }
    // Min + (Max - Min) * val, not clamped.
    float Evaluate(float val) const { return Min + (Max - Min) * val; }
    // (actualValue - Min) / (Max - Min) clamped to 0..1. An empty range (Min == Max) cannot be
    // divided by: it is reported and gives 1 for a value above it and 0 otherwise.
    float GetNormalizedValue(float actualValue) const;

    static void Reflect(engine::RecordBuilder<FloatRange>& r) {
        r.Field("Min", &FloatRange::Min).Field("Max", &FloatRange::Max);
    }
};

}  // namespace ZUtilities
