#include "utilities/motion/float_range.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/text.h"

namespace ZUtilities {

float FloatRange::GetRandomValue() const {
    return Min + (Max - Min) * engine::Random::Value();
}

float FloatRange::GetNormalizedValue(float actualValue) const {
    if (Max == Min) {
        engine::Log::Error(
            engine::Format("FloatRange: cannot normalize {0} on the empty range {1} to {2}",
                           {engine::ToText(actualValue), engine::ToText(Min), engine::ToText(Max)}));
        return actualValue > Min ? 1.f : 0.f;
    }
    return std::clamp((actualValue - Min) / (Max - Min), 0.f, 1.f);
}

}  // namespace ZUtilities
