// Image: a UI graphic showing a sprite tinted by its color, or a plain rectangle of its color
// when it has no sprite. Filled images show only fillAmount (0..1) of themselves, cut along
// fillMethod from fillOrigin (0 = left/bottom, 1 = right/top). The sprite is a shared, read-only
// asset (platform/render/sprite.h); the desktop renderer draws it from the UI draw list.
#pragma once
#include <array>
#include <memory>

#include "platform/ui/graphic.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
constexpr auto EnumNames(ImageType) {
    return std::to_array<const char*>({"Simple", "Sliced", "Filled"});
}
constexpr auto EnumNames(FillMethod) {
    return std::to_array<const char*>({"Horizontal", "Vertical", "Radial360"});
}

class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool preserveAspect = false;

    float fillAmount() const { return fill; }
    // Clamped to 0..1; a value that is not a number is refused with an error line.
    void SetFillAmount(float amount);

    static void Reflect(TypeBuilder<Image>& t);

  private:
    float fill = 1.f;
};

}  // namespace engine
