// SphereCollider: a sphere of `radius` around `center` in its object's local space; the object's
// largest scale component scales the radius, so a stretched object keeps a round collider.
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    bool Intersect(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const override;

    static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
