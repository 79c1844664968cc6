// Transform: local position, rotation (unit quaternion) and scale relative to the parent,
// with world accessors. It is the first component of every GameObject; reparenting moves the
// object (and its ownership) under the new parent.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Transform : public Component {
  public:
    Vec3 localPosition{0, 0, 0};
    Quat localRotation = Identity();
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 localEulerAngles() const { return EulerAngles(localRotation); }
    void SetLocalEulerAngles(Vec3 e) { localRotation = Euler(e); }
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(Vec3 e) { SetRotation(Euler(e)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localToWorldMatrix() const;
    // The inverse of localToWorldMatrix; an axis scaled to zero maps to 0 instead of dividing by zero.
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    void Translate(Vec3 delta) { localPosition += delta; }
    void Rotate(Vec3 eulerDegrees) { localRotation = glm::normalize(localRotation * Euler(eulerDegrees)); }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3(0, 1, 0));

    Transform* parent() const;
    // Moves the object under newParent (none: a scene root). With worldPositionStays the world
    // pose is kept, otherwise the local values are. Refused when it would make a cycle.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
};

}  // namespace engine
