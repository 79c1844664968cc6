// BoxCollider: a box of `size` around `center` in its object's local space, so it turns and
// stretches with the object. A box squashed to nothing (a zero scale) is never hit.
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};

    bool Intersect(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const override;

    static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine
