// Ray: an origin and a unit direction, as cameras make them and ray casts take them.
#pragma once
#include "platform/core/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalized; a zero direction becomes +z rather than NaN.
    Ray(Vec3 o, Vec3 d) : origin(o), direction(glm::dot(d, d) > 0 ? glm::normalize(d) : Vec3(0, 0, 1)) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
