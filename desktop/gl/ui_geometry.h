// UI geometry: the triangles of a UI image, in screen pixels, from its four corners (which may
// be rotated or scaled by the UI's transforms). Plain images are one quad; filled images keep
// only their fill amount, cut horizontally, vertically or as a clockwise pie from the origin
// side (0 bottom, 1 right, 2 top, 3 left); preserveAspect fits the sprite's shape inside the
// rectangle, centred. Pure math, no GL: the UI pass feeds the result to the sprite batch.
#pragma once
#include <array>
#include <vector>

#include "desktop/gl/gl_sprite_batch.h"
#include "platform/core/math.h"
#include "platform/ui/image.h"

namespace desktop {

struct ImageShape {
    std::array<engine::Vec3, 4> corners;  // bottom left, top left, top right, bottom right
    engine::Vec2 uvMin{0, 0};
    engine::Vec2 uvMax{1, 1};
    engine::Color color{1, 1, 1, 1};
    engine::ImageType type = engine::ImageType::Simple;
    engine::FillMethod fillMethod = engine::FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.f;
    float spriteAspect = 0.f;  // width / height to keep; 0 to stretch
};

// Appends the image's triangles (three vertices each) to out.
void BuildImageTriangles(const ImageShape& shape, std::vector<SpriteVertex>& out);

// The unit-square (u, v) range that keeps `spriteAspect` inside a w x h rectangle, centred.
void FitAspect(float rectWidth, float rectHeight, float spriteAspect, engine::Vec2& lo, engine::Vec2& hi);

}  // namespace desktop
