// RaycastHit: what a ray cast reports for one collider: where, how far, the surface normal and
// the collider, held by a checked handle so a kept hit never dangles.
#pragma once
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;

    // The hit collider's object and transform; none once the collider is gone.
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
