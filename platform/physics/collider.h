// Collider: the base of shapes that ray casts hit, placed in its object's transform (position,
// rotation and scale). Its layer is the object's layer. Only colliders that are enabled and on
// active objects of a scene take part: they join the cast list in OnEnable and leave it in
// OnDisable. A cast starting inside a shape does not hit that shape.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/physics/ray.h"

namespace engine {

class Collider : public Component {
  public:
    Vec3 center{0, 0, 0};  // in the object's local space

    // Distance along the ray (unit direction) to where it enters this shape, if within
    // maxDistance; the world normal there.
    virtual bool Intersect(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const;
    int layer() const;

    void OnEnable() override;
    void OnDisable() override;

    // The colliders enabled now, in the order they were enabled (entries may read as none).
    static const std::vector<Ref<Collider>>& Enabled();

    static void Reflect(TypeBuilder<Collider>& t);
};

}  // namespace engine
