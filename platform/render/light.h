// Light: a directional light shining along its object's +z (or a point light at its position),
// with color and intensity, plus the ambient color the scene is lit with everywhere. The render
// list takes every enabled light; the first directional one also gives the ambient color.
#pragma once
#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace engine {

enum class LightType { Directional, Point };
constexpr auto EnumNames(LightType) {
    return std::to_array<const char*>({"Directional", "Point"});
}

class Light : public Component {
  public:
    LightType type = LightType::Directional;
    Color color = kWhite;
    float intensity = 1.f;
    float range = 10.f;  // point lights
    Color ambient{0.4f, 0.4f, 0.45f, 1.f};

    Vec3 direction() const { return transform().forward(); }

    static void Reflect(TypeBuilder<Light>& t);
};

}  // namespace engine
