/*
 * Converts between world, viewport and screen points using matrices rebuilt from the transform,
 * the fields and the screen size on each call, so nothing needs refreshing after a change. The
 * public fields may hold any value; safeNear, safeFar and projectionMatrix bring them into range
 * when read. A shared list, filled by OnEnable and emptied by OnDisable, is what main() searches.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/input/screen.h"

namespace engine {

TINTTOWN_COMPONENT(Camera);

namespace {
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
}  // namespace

// aspectOverride is not listed, so an aspect set through SetAspect is not among the reflected
// fields.
void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("isMain", &Camera::isMain)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
}

void Camera::OnEnable() {
    auto& list = Enabled();
    // Drops entries whose camera is gone, so dead handles do not pile up.
    std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
    list.push_back(Ref<Camera>(this));
}

void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

// A camera that is disabled and enabled again goes to the back of the list, so another main camera
// may then be chosen first.
Camera* Camera::main() {
    for (const Ref<Camera>& c : Enabled())
        if (c && c->isMain && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

// At least 1, since aspect and the pixel conversions divide by these sizes.
int Camera::pixelWidth() const {
    return std::max(Screen::width(), 1);
}
int Camera::pixelHeight() const {
    return std::max(Screen::height(), 1);
}

float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    return float(pixelWidth()) / float(pixelHeight());
}

void Camera::SetAspect(float a) {
    if (!(a > 0) || !std::isfinite(a)) return Fail(*this, "SetAspect: the aspect must be a positive number");
    aspectOverride = a;
}

float Camera::safeNear() const {
    return std::isfinite(nearClipPlane) && nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
}

float Camera::safeFar() const {
    float n = safeNear();
    // The small margin keeps far beyond near, so the projection has a depth range to divide by.
    // Near 0.3 with far 0.1 gives 0.30003 + 0.001 = 0.30103.
    return std::isfinite(farClipPlane) && farClipPlane > n * 1.0001f ? farClipPlane : n * 1.0001f + 1e-3f;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    Vec3 eye = t.position();
    Quat r = t.rotation();
    // Built from position and rotation alone, so the object's scale is not applied to the view.
    return glm::lookAtLH(eye, eye + r * Vec3(0, 0, 1), r * Vec3(0, 1, 0));
}

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        float h = std::isfinite(orthographicSize) && orthographicSize > 1e-5f ? orthographicSize : 1e-5f;
        // The size sets the half-height and the aspect widens it: size 5 on 1080 x 1920 gives a
        // half-width of 5 * 0.5625 = 2.8125.
        return glm::orthoLH_NO(-h * a, h * a, -h, h, safeNear(), safeFar());
    }
    float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1e-3f, 179.f) : 60.f;
    return glm::perspectiveLH_NO(glm::radians(fov), a, safeNear(), safeFar());
}

// Runs the projection backwards: viewport 0..1 becomes -1..1, and the divide by w undoes the
// perspective. An ndcZ of -1 is the near plane, 1 the far plane.
Vec3 Camera::ViewportToWorldAtNdcDepth(Vec2 viewport, float ndcZ) const {
    Vec4 ndc(viewport.x * 2.f - 1.f, viewport.y * 2.f - 1.f, ndcZ, 1.f);
    Vec4 w = glm::inverse(viewProjectionMatrix()) * ndc;
    return Vec3(w) / w.w;
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    Vec3 nearPoint = ViewportToWorldAtNdcDepth(viewport, -1.f);
    // Orthographic rays are parallel, so only their origin depends on the pixel.
    if (orthographic) return Ray(nearPoint, transform().forward());
    return Ray(nearPoint, ViewportToWorldAtNdcDepth(viewport, 1.f) - nearPoint);
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    return ViewportPointToRay(Vec2(pixel.x / pixelWidth(), pixel.y / pixelHeight()));
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 clip = viewProjectionMatrix() * Vec4(world, 1.f);
    // A point in the camera's own plane has no projection; keep it finite.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : (clip.w < 0 ? -1e-12f : 1e-12f);
    Vec2 ndc = Vec2(clip) / w;
    // Depth is measured along forward in world units rather than taken from clip space; it is
    // negative behind the camera.
    float depth = glm::dot(world - transform().position(), transform().forward());
    return Vec3((ndc.x + 1.f) * 0.5f, (ndc.y + 1.f) * 0.5f, depth);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    return Vec3(v.x * pixelWidth(), v.y * pixelHeight(), v.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 p) const {
    Vec2 viewport(p.x / pixelWidth(), p.y / pixelHeight());
    Vec3 forward = transform().forward();
    if (orthographic) {
        Vec3 nearPoint = ViewportToWorldAtNdcDepth(viewport, -1.f);
        // nearPoint already lies safeNear() in front of the camera, so only the rest of the depth
        // is added.
        return nearPoint + forward * (p.z - safeNear());
    }
    Vec3 eye = transform().position();
    Vec3 dir = glm::normalize(ViewportToWorldAtNdcDepth(viewport, 1.f) - eye);
    float along = glm::dot(dir, forward);
    // p.z is a depth along forward, but dir slants away from it towards the edges, so the step
    // must be longer. At 60 degrees off axis along is 0.5, and a depth of 10 takes 20 units along
    // dir.
    return eye + dir * (p.z / along);
}

}  // namespace engine
