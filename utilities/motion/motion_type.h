// MotionType: the fourteen easing curves. Scene data stores the number (or the name), so the
// values are fixed; the comment on each says which parameter record the curve reads.
#pragma once
#include <array>

namespace ZUtilities {

enum class MotionType : int {
    Custom = 0,             // Custom.Curve
    Linear = 1,             // none
    EaseIn = 2,             // EaseInOut.EasingPower
    EaseOut = 3,            // EaseInOut.EasingPower
    EaseInOut = 4,          // EaseInOut.EasingPower
    EaseInBack = 5,         // EaseInOutBack.BackPower
    EaseOutBack = 6,        // EaseInOutBack.BackPower
    EaseInOutBack = 7,      // EaseInOutBack.BackPower
    EaseInElastic = 8,      // EaseInOutElastic.ElasticityPower
    EaseOutElastic = 9,     // EaseInOutElastic.ElasticityPower
    EaseInOutElastic = 10,  // EaseInOutElastic.ElasticityPower
    EaseInBounce = 11,      // none
    EaseOutBounce = 12,     // none
    EaseInOutBounce = 13,   // none
};

// Names in value order, for scene data that names the curve.
constexpr auto EnumNames(MotionType) {
    return std::to_array<const char*>({"Custom", "Linear", "EaseIn", "EaseOut", "EaseInOut", "EaseInBack",
                                       "EaseOutBack", "EaseInOutBack", "EaseInElastic", "EaseOutElastic",
                                       "EaseInOutElastic", "EaseInBounce", "EaseOutBounce",
                                       "EaseInOutBounce"});
}

}  // namespace ZUtilities
