// CullGroup: a box around everything an object and its children draw, in the object's own space.
// When the camera cannot see the box, the render list skips the whole subtree instead of visiting
// each of its objects: a street of a thousand lots then costs what the few lots in view cost.
// Whatever the subtree draws must stay inside the box, also while it moves or grows. It is looked
// for among the first eight components of its object.
#pragma once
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

    static void Reflect(TypeBuilder<CullGroup>& t);
};

}  // namespace engine
