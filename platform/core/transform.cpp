/*
 * Derives world position, rotation and scale by climbing the parent chain on each call, since only
 * local values are stored. The world setters convert back through the parent, so moving a parent
 * carries its subtree along without touching the children's values. Reparenting hands the owning
 * pointer from one holder to the next, then rewrites the local values if the world pose is to
 * stay.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject().Parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::localToWorldMatrix() const {
    // Scale acts first, then rotation, then translation; the parent's matrix goes on the left and
    // so acts last.
    Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                 glm::scale(Mat4(1), localScale);
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const {
    // Each level undone in reverse (position, rotation, scale): no general 4x4 inverse, whose
    // determinant is zero as soon as one scale is.
    auto undo = [](float s) { return s != 0.f ? 1.f / s : 0.f; };
    const Vec3 inverseScale(undo(localScale.x), undo(localScale.y), undo(localScale.z));
    Mat4 local = glm::scale(Mat4(1), inverseScale) * glm::mat4_cast(glm::conjugate(localRotation)) *
                 glm::translate(Mat4(1), -localPosition);
    Transform* p = parent();
    // The parent's inverse stands on the right because the outermost level has to be undone first.
    return p ? local * p->worldToLocalMatrix() : local;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation) : localRotation;
}

void Transform::SetRotation(Quat world) {
    Transform* p = parent();
    // Solves parent * local = world for local, hence the parent's inverse on the left.
    localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : glm::normalize(world);
}

// Multiplies axis by axis and ignores rotation, so below a rotated parent with uneven scale it
// only approximates the true world scale.
Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale : localScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1));
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    // A target at this position gives no direction to face, so the rotation stays as it is.
    if (glm::length(dir) <= 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().Children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject().Children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = gameObject().FindChild(path);
    return g ? &g->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    GameObject& me = gameObject();
    if (me.Parent()) {
        auto& ch = me.Parent()->Children();
        for (size_t i = 0; i < ch.size(); ++i)
            if (ch[i].get() == &me) return static_cast<int>(i);
    } else if (me.scene()) {
        auto& roots = me.scene()->Roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == &me) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& me = gameObject();
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == me.Parent()) return;
    for (GameObject* g = target; g; g = g->Parent())
        if (g == &me) return;  // would make a cycle
    GameObject::StructureChanged();

    // Read before the move: afterwards the same calls would go through the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = me.activeInHierarchy();

    Scene* scene = me.scene();
    std::unique_ptr<GameObject> owned = me.TakeFromHolder();
    if (!owned) return;  // not held by a scene or parent: nothing to move

    me.parent = target;
    if (target) {
        target->children.push_back(std::move(owned));
        if (target->scene() != scene) me.SetSceneRecursive(target->scene());
    } else if (scene) {
        scene->roots.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 6 under a parent scale of 2 becomes local 3. A parent axis of 0 cannot be
        // divided by, so that axis takes the old world value.
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Compared only after the move, because the new parent may be inactive; hooks run just when
    // the state really changed.
    bool nowActive = me.activeInHierarchy();
    if (wasActive != nowActive) me.HierarchyActivationChanged(nowActive);
}

}  // namespace engine
