/*
 * Both casts first pass their ray through Usable, then let ForEachHit test the enabled colliders
 * one by one and hand each hit to a callback. The callbacks differ in what they keep: one best
 * hit, or a sorted buffer. Hits arrive in the order the colliders were enabled, not by distance,
 * so the callbacks do the ordering.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace engine {

namespace {

// A ray that can be cast: finite origin, a direction made unit length.
bool Usable(const Ray& in, Ray& out, float maxDistance) {
    // An unusable distance is a quiet miss, while a bad ray below is reported. Infinity passes, as
    // it is the default.
    if (std::isnan(maxDistance) || maxDistance < 0) return false;
    const float len2 = glm::dot(in.direction, in.direction);
    if (!std::isfinite(len2) || len2 <= 0 || !std::isfinite(glm::dot(in.origin, in.origin)))
        return Fail(LogSource{"Physics.Raycast"}, "the ray needs a finite origin and a non-zero direction",
                    false);
    out.origin = in.origin;
    // Ray's fields are public, so a direction may have lost its unit length since construction;
    // normalizing here keeps hit distances in world units.
    out.direction = in.direction / std::sqrt(len2);
    return true;
}

// Calls fn(collider, distance, normal) for every collider the ray hits.
template <class Fn>
void ForEachHit(const Ray& ray, float maxDistance, int layerMask, Fn&& fn) {
    for (const Ref<Collider>& ref : Collider::Enabled()) {
        const Collider* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !LayerMask::Contains(layerMask, c->layer())) continue;
        float distance = 0;
        Vec3 normal;
        if (c->Intersect(ray, maxDistance, distance, normal)) fn(ref, distance, normal);
    }
}

}  // namespace

bool Physics::Raycast(const Ray& in, RaycastHit& hit, float maxDistance, int layerMask) {
    Ray ray;
    if (!Usable(in, ray, maxDistance)) return false;
    bool found = false;
    float best = maxDistance;
    ForEachHit(ray, maxDistance, layerMask, [&](const Ref<Collider>& c, float d, Vec3 n) {
        // A first hit at exactly maxDistance would fail d >= best, hence the found test. On a tie
        // the collider enabled earlier stays.
        if (found && d >= best) return;
        found = true;
        best = d;
        hit.collider = c;
        hit.distance = d;
        hit.normal = n;
        hit.point = ray.GetPoint(d);
    });
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

int Physics::RaycastNonAlloc(const Ray& in, RaycastHit* buffer, int bufferSize, float maxDistance,
                             int layerMask) {
    if (bufferSize <= 0) return 0;
    if (!buffer)
        return Fail(LogSource{"Physics.RaycastNonAlloc"},
                    "no buffer for " + std::to_string(bufferSize) + " hits", 0);
    Ray ray;
    if (!Usable(in, ray, maxDistance)) return 0;
    int count = 0;
    ForEachHit(ray, maxDistance, layerMask, [&](const Ref<Collider>& c, float d, Vec3 n) {
        // Insertion into the sorted buffer; the farthest falls off when it is full.
        if (count == bufferSize && d >= buffer[count - 1].distance) return;
        // With room left, the new hit starts in a fresh last slot; when full, it starts on the
        // farthest hit and overwrites it. With a full buffer of 2, 5, 9 and a new hit at 4, the 5
        // moves over the 9 and the 4 takes the middle slot.
        int at = count < bufferSize ? count++ : count - 1;
        // The strict comparison leaves equal distances in the order they were found.
        while (at > 0 && buffer[at - 1].distance > d) {
            buffer[at] = buffer[at - 1];
            --at;
        }
        buffer[at].collider = c;
        buffer[at].distance = d;
        buffer[at].normal = n;
        buffer[at].point = ray.GetPoint(d);
    });
    return count;
}

}  // namespace engine
