// RandomWeighted: a random integer from a range in which the numbers of a weight table have fixed
// probabilities and the rest share what remains evenly. Uses the shared engine generator.
#pragma once
#include <vector>

#include "utilities/helpers/weighted_number.h"

namespace ZUtilities {

class RandomWeighted {
  public:
    // A number from min to max, both included; -1 after reporting a range with max < min or a
    // table whose probabilities add up to more than 1 (by more than 0.001). Entries should name
    // distinct numbers inside the range; otherwise max absorbs the difference.
    static int PickRandom(int min, int max, const std::vector<WeightedNumber>& weightTable);
};

}  // namespace ZUtilities
