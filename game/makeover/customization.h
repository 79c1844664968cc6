// Customization: one designer-made choice for a customizable object — a paint color, a
// material or a texture — with the icon the selection panel shows, the value it adds to the
// house and the price the player pays. Loaded from a JSON data asset, e.g.
//   {"type": "Customization", "fields": {"customizationType": "Color", "PaintColor": "#C0392B",
//                                        "Value": 40, "Price": 150}}
// Shared and read-only at run time: the resource loader owns the cached asset, every list that
// offers it holds a shared pointer. The constructor sets nothing beyond zero values.
#pragma once
#include <array>
#include <memory>

#include "platform/core/asset.h"
#include "platform/core/field_codec.h"
#include "platform/core/math.h"

namespace engine {
class Sprite;
class Texture;
class Material;
}  // namespace engine

// What a choice applies; stored as 32-bit values (Color = 0, Material = 1, Texture = 2).
enum class CustomizationType : int { Color = 0, Material = 1, Texture = 2 };

// Lets scene data name the type ("Color", "Material", "Texture") as well as give its number.
constexpr auto EnumNames(CustomizationType) {
    return std::to_array<const char*>({"Color", "Material", "Texture"});
}

class Customization : public engine::Asset {
  public:
    CustomizationType customizationType = CustomizationType::Color;
    // Icon that will appear in UI selection; when absent the slot shows PaintColor.
    std::shared_ptr<engine::Sprite> Icon;
    // If not an icon, a color will appear in UI selection, and also the applied color.
    engine::Color PaintColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The Material that will be applied (skinners use only its name).
    std::shared_ptr<engine::Material> Material;
    // The Texture that will be applied (skinners use only its name).
    std::shared_ptr<engine::Texture> Texture;
    // Value of this object: what it adds to the house's value, in coins.
    int Value = 0;
    // Price of this object: the coins the player pays for it.
    int Price = 0;

    static void Reflect(engine::RecordBuilder<Customization>& r);
    // A negative price would pay the player for buying: reported and read as free.
    void CheckLoaded(engine::LoadContext& ctx);
};
