#include "utilities/motion/float_range.h"

#include <algorithm>

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/random.h"

namespace ZUtilities {

float FloatRange::GetRandomValue() const {
    float v = Min + (Max - Min) * engine::Random::Value();
    // Rounding can land one float step past an end; the range includes both ends and no more.
    float lo = std::min(Min, Max), hi = std::max(Min, Max);
    return std::clamp(v, lo, hi);
}

float FloatRange::GetNormalizedValue(float actualValue) const {
    if (Max == Min)
        return engine::Fail(
            engine::LogSource{"FloatRange"},
            engine::Format("cannot normalize {0} on the empty range {1} to {2}",
                           {engine::ToText(actualValue), engine::ToText(Min), engine::ToText(Max)}),
            actualValue > Min ? 1.f : 0.f);
    return std::clamp((actualValue - Min) / (Max - Min), 0.f, 1.f);
}

}  // namespace ZUtilities
