// Physics: ray casts against the enabled colliders of the scene. A collider is hit only when
// the ray enters it within maxDistance and its object's layer is in layerMask (a bit per layer).
// Casts allocate nothing: Raycast keeps the nearest hit, RaycastNonAlloc writes the nearest
// hits, nearest first, into the caller's buffer.
#pragma once
#include <limits>

#include "platform/physics/layer_mask.h"
#include "platform/physics/ray.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << LayerMask::kIgnoreRaycastLayer);

    // The nearest hit; false (and `hit` unchanged) when nothing is hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    // Up to bufferSize hits, nearest first; returns how many were written. A missing buffer
    // with a positive size is reported and gives 0.
    static int RaycastNonAlloc(const Ray& ray, RaycastHit* buffer, int bufferSize,
                               float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
