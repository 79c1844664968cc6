// Camera: a perspective (or orthographic) view from its object's position along its +z, with
// +y up. The aspect ratio follows the screen (engine::Screen) unless set; screen points are
// pixels from the bottom-left corner of the screen. Matrices use GLM's left-handed functions
// (lookAtLH, perspectiveLH_NO: clip depth -1..1). Camera::main() is the first enabled, active
// camera marked main, found among those enabled now (registered in OnEnable).
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/physics/ray.h"

namespace engine {

class Camera : public Component {
  public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view's height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    bool isMain = true;  // candidate for Camera::main()
    int depth = 0;       // cameras draw in increasing depth
    int cullingMask = -1;

    // Width over height: the set aspect, else the screen's.
    float aspect() const;
    void SetAspect(float a);
    void ResetAspect() { aspectOverride = 0; }
    int pixelWidth() const;
    int pixelHeight() const;

    // World to camera space (view) and camera to clip space (projection); the values used are
    // the fields brought into a drawable range (fov 1e-3..179 degrees, 0 < near < far).
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // From the near plane through the pixel (bottom-left origin).
    Ray ScreenPointToRay(Vec2 pixel) const;
    Ray ViewportPointToRay(Vec2 viewport) const;  // viewport 0..1
    // Pixels (bottom-left origin) and z = distance in front of the camera along its forward.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // A pixel and a distance in front of the camera back to the world point.
    Vec3 ScreenToWorldPoint(Vec3 pixelAndDepth) const;

    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Camera>& t);

  private:
    float safeNear() const;
    float safeFar() const;
    Vec3 ViewportToWorldAtNdcDepth(Vec2 viewport, float ndcZ) const;

    float aspectOverride = 0;
};

}  // namespace engine
