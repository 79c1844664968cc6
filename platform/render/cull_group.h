// CullGroup: a box around everything an object and its children draw, in the object's own space.
// When the camera cannot see the box, the render list skips the whole subtree instead of visiting
// each of its objects: a street of a thousand lots then costs what the few lots in view cost.
// Whatever the subtree draws must stay inside the box, also while it moves or grows. It is looked
// for among the first eight components of its object. Lights are not drawn: the lights below a
// group out of view are still listed, since they light what is in view.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/render/bounds.h"

namespace engine {

class CullGroup : public Component {
  public:
    Vec3 center{0, 0, 0};
    Vec3 size{0, 0, 0};

    Bounds localBounds() const { return Bounds(center, size); }

    // The lights at or below the group, in tree order, as the render list found them while the
    // scene's structure stayed the same (a street of out-of-view lots is then not walked again).
    struct LightsBelow {
        LightsBelow() = default;
        LightsBelow(const LightsBelow& /*other*/) {}  // a copy's lights are its own: it looks again
        LightsBelow& operator=(const LightsBelow& /*other*/) {
            revision = 0;
            lights.clear();
            return *this;
        }
        uint64_t revision = 0;  // of the scene's structure when found; 0: never
        std::vector<Ref<Component>> lights;
    };
    mutable LightsBelow lightsBelow;

    static void Reflect(TypeBuilder<CullGroup>& t);
};

}  // namespace engine
