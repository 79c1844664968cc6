// ZPointerEventSystem3D: hover notifications for scene objects with colliders. Every frame it
// casts a ray from the main camera through the pointer and tells the objects the ray starts or
// stops hitting (IZPointerEnter / IZPointerExit on the hit object itself). In multiple mode every
// object along the ray, up to maxMultipleObjects, is hovered at once (enters of a frame before
// its exits); otherwise only the nearest (exit before enter). It does not look at the UI (see
// ZHelper::IsPointerOverGameObject). Disabling pauses it without exits. Objects are held by
// checked handles: one destroyed while hovered is dropped without an exit.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"

namespace ZUtilities {

class ZPointerEventSystem3D : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    // The hovered objects, in the order they were entered (multiple mode).
    const std::vector<engine::Ref<engine::GameObject>>& HoveredObjects() const { return curHoveredObjects; }
    engine::GameObject* HoveredObject() const { return curHoveredObject.get(); }

    static void Reflect(engine::TypeBuilder<ZPointerEventSystem3D>& t);

  private:
    void UpdateMultiple(const engine::Ray& ray);
    void UpdateSingle(const engine::Ray& ray);
    static void Enter(engine::GameObject* go);
    static void Exit(engine::GameObject* go);

    bool detectMultipleObjects = true;
    int maxMultipleObjects = 2;
    int detectableLayers = engine::LayerMask::kEverything;

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> curHoveredObject;
    std::vector<engine::Ref<engine::GameObject>> curHoveredObjects;
    // Reused from frame to frame: the cast writes into it without allocating.
    std::vector<engine::RaycastHit> curRayHits;
    std::vector<engine::Ref<engine::GameObject>> curRayHitList;
};

}  // namespace ZUtilities
