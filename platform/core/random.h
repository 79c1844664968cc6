// The shared uniform random generator. Seedable so headless runs and tests repeat exactly.
// Float ranges include both ends; integer ranges exclude the maximum.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

class Random {
  public:
    static void Seed(uint32_t seed);
    static float Value();                         // [0, 1]
    static float Range(float min, float max);     // [min, max]; min when max <= min
    static int Range(int min, int maxExclusive);  // [min, maxExclusive); min when the range is empty
    // One element of `items`, each as likely (one Range draw); none for an empty list.
    template <class List>
    static auto Pick(const List& items) -> decltype(&items[0]) {
        if (items.empty()) return nullptr;
        return &items[static_cast<size_t>(Range(0, static_cast<int>(items.size())))];
    }
};

}  // namespace engine
