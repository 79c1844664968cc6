/*
 * Keeps one shared list of checked handles to the enabled colliders, which OnEnable adds to and
 * OnDisable removes from, and finds a hit's object and transform through its collider handle.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

TINTTOWN_COMPONENT(Collider);

namespace {
std::vector<Ref<Collider>>& List() {
    static std::vector<Ref<Collider>> list;
    return list;
}
}  // namespace

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("center", &Collider::center);
}

bool Collider::Intersect(const Ray&, float, float&, Vec3&) const {
    return false;
}

int Collider::layer() const {
    return hasOwner() ? gameObject().layer() : 0;
}

void Collider::OnEnable() {
    auto& list = List();
    // Handles whose collider was destroyed read as empty and are swept out here, so they do not
    // pile up.
    std::erase_if(list, [](const Ref<Collider>& c) { return !c; });
    list.push_back(Ref<Collider>(this));
}

void Collider::OnDisable() {
    std::erase_if(List(), [this](const Ref<Collider>& c) { return !c || c.get() == this; });
}

// This is the live list: enabling or disabling a collider while looping over it invalidates the
// iterators.
const std::vector<Ref<Collider>>& Collider::Enabled() {
    return List();
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c && c->hasOwner() ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c && c->hasOwner() ? &c->transform() : nullptr;
}

}  // namespace engine
