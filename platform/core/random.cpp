/*
 * Draws all values from one Mersenne Twister, created on first use with a fixed seed, so unseeded
 * runs repeat too.
 */
#include "platform/core/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Gen() {
    static std::mt19937 gen(12345u);
    return gen;
}
}  // namespace

void Random::Seed(uint32_t seed) {
    Gen().seed(seed);
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 gives both 0 and 1 exactly.
    uint32_t bits = Gen()() >> 8;
    return static_cast<float>(bits) / 16777215.f;
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    float v = min + (max - min) * Value();
    // Rounding in the sum can land just above max.
    return v > max ? max : v;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the minus one.
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Gen());
}

}  // namespace engine
