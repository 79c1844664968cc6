/*
 * Casts a world ray against a box by moving the ray into the box's local space and clipping it
 * against three pairs of faces. A bounding sphere is tried first, as it needs no matrix inverse;
 * its math requires ray.direction to have unit length. The outputs are written only on a hit.
 */
#include "platform/physics/box_collider.h"

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"

namespace engine {

TINTTOWN_COMPONENT(BoxCollider);

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Field("size", &BoxCollider::size);
}

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const {
    if (!hasOwner()) return false;
    const Mat4 toWorld = transform().localToWorldMatrix();
    // abs makes a negative size describe the same box and keeps lo from exceeding hi below.
    const Vec3 half = glm::abs(size) * 0.5f;
    {
        // Cheap rejection first: the sphere around the box in the world, missed or behind.
        const Vec3 c = Vec3(toWorld * Vec4(center, 1.f));
        const float r = glm::length(Vec3(toWorld[0])) * half.x + glm::length(Vec3(toWorld[1])) * half.y +
                        glm::length(Vec3(toWorld[2])) * half.z;
        const Vec3 oc = c - ray.origin;
        const float along = glm::dot(oc, ray.direction);
        if (along < -r || along - r > maxDistance || glm::dot(oc, oc) - along * along > r * r) return false;
    }
    if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return false;
    const Mat4 toLocal = glm::inverse(toWorld);
    // The affine map keeps the ray parameter, so t in local space is the world distance.
    const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.f));
    const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.f));
    const Vec3 lo = center - half, hi = center + half;

    float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            // The ray runs parallel to these two faces, so it is either between them along its
            // whole length or misses.
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        float s = -1.f;  // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.f;
        }
        // The latest entry decides the face: entering x at 2, y at 5 and z at 1 gives distance 5
        // and a y normal.
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = s;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    // A negative enter means the ray starts inside the box or beyond it; neither counts as a hit.
    if (axis < 0 || enter < 0 || enter > maxDistance) return false;
    Vec3 localNormal(0);
    localNormal[axis] = side;
    // The inverse transpose keeps the normal perpendicular to its face under uneven scale.
    normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * localNormal);
    distance = enter;
    return true;
}

}  // namespace engine
