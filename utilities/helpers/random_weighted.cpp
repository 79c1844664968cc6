#include "utilities/helpers/random_weighted.h"

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace ZUtilities {

int RandomWeighted::PickRandom(int min, int max, const std::vector<WeightedNumber>& weightTable) {
    if (max < min)
        return engine::Fail(engine::kWordForWord, "Minimum value is greater than maximum value!", -1);
    float sum = 0;
    for (const WeightedNumber& w : weightTable) sum += w.percentage;
    if (1.f - sum < -0.001f)
        return engine::Fail(engine::kWordForWord, "The used weight table is greater than 1!", -1);
    // Numbers without an entry share the rest; when the table names as many numbers as the range
    // holds there is nobody to share it and no division.
    const long long unweighted =
        (static_cast<long long>(max) - min + 1) - static_cast<long long>(weightTable.size());
    const float share = unweighted > 0 ? (1.f - sum) / static_cast<float>(unweighted) : 0.f;

    const float v = engine::Random::Value();
    float total = 0;
    for (int n = min; n < max; ++n) {
        float weight = share;
        for (const WeightedNumber& w : weightTable) {
            if (w.number == n) {
                weight = w.percentage;
                break;
            }
        }
        total += weight;
        if (total >= v) return n;
    }
    return max;
}

}  // namespace ZUtilities
