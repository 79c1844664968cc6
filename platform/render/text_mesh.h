// TextMesh: a text label placed in the world at its object's transform, facing along the
// object's -z (towards a camera looking along +z). `size` is the height of one line in world
// units before the object's scale; lines split at '\n'. The desktop lays the glyphs out with
// its font; the model holds only what to show.
#pragma once
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
constexpr auto EnumNames(TextAlignment) {
    return std::to_array<const char*>({"Left", "Center", "Right"});
}

class TextMesh : public Component {
  public:
    std::string text;
    Color color = kWhite;
    float size = 1.f;
    TextAlignment alignment = TextAlignment::Center;

    static void Reflect(TypeBuilder<TextMesh>& t);
};

}  // namespace engine
