// WeightedNumber: one entry of a weight table for RandomWeighted: a number and the probability
// (0 to 1, despite the name) with which it is picked.
#pragma once
#include "platform/core/field_codec.h"

namespace ZUtilities {

struct WeightedNumber {
    int number = 0;
    float percentage = 0;

    WeightedNumber() = default;
    WeightedNumber(int num, float percen) : number(num), percentage(percen) {}

    static void Reflect(engine::RecordBuilder<WeightedNumber>& r) {
        r.Field("number", &WeightedNumber::number).Field("percentage", &WeightedNumber::percentage);
    }
};

}  // namespace ZUtilities
