/*
 * Tests a ray against a sphere in world space by solving a quadratic, which relies on the ray's
 * direction being unit length.
 */
#include "platform/physics/sphere_collider.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace engine {

TINTTOWN_COMPONENT(SphereCollider);

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("radius", &SphereCollider::radius);
}

bool SphereCollider::Intersect(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const {
    if (!hasOwner()) return false;
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    const float r = std::abs(radius) * std::max(scale.x, std::max(scale.y, scale.z));
    // Written as a negation so that a NaN radius is refused along with zero.
    if (!(r > 0)) return false;
    const Vec3 c = t.TransformPoint(center);
    const Vec3 oc = ray.origin - c;
    const float b = glm::dot(oc, ray.direction);
    const float q = glm::dot(oc, oc) - r * r;
    if (q <= 0) return false;  // starts inside
    const float disc = b * b - q;
    // A positive b means the centre lies behind the origin; a negative disc means the line misses.
    if (b > 0 || disc < 0) return false;
    // The nearer root: from 5 units away, straight at radius 1, b = -5, q = 24, disc = 1 and hit =
    // 4.
    const float hit = -b - std::sqrt(disc);
    if (hit > maxDistance) return false;
    distance = hit;
    normal = glm::normalize(ray.GetPoint(hit) - c);
    return true;
}

}  // namespace engine
