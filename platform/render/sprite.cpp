/*
 * Computes the texture coordinates of a cut-out from its pixel rectangle and wraps a decoded image
 * as a whole-image sprite.
 */
#include "platform/render/sprite.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture) : tex(std::move(texture)) {
    // Reads the member `tex`, because the parameter has been moved from by now.
    if (tex) pixelRect = Rect(0, 0, float(tex->width()), float(tex->height()));
}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect pixels, Vec2 pivot)
    : tex(std::move(texture)), pixelRect(pixels), pivotPoint(pivot) {}

Vec2 Sprite::uvMin() const {
    if (!tex || tex->width() == 0 || tex->height() == 0) return Vec2(0);
    // In a 256 x 128 texture a rect at (64, 32) of size 64 x 32 runs from (0.25, 0.25) to (0.5,
    // 0.5).
    return Vec2(pixelRect.x / tex->width(), pixelRect.y / tex->height());
}

Vec2 Sprite::uvMax() const {
    if (!tex || tex->width() == 0 || tex->height() == 0) return Vec2(0);
    return Vec2(pixelRect.xMax() / tex->width(), pixelRect.yMax() / tex->height());
}

std::shared_ptr<Sprite> Sprite::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    auto tex = Texture::Decode(bytes, error);
    if (!tex) return nullptr;
    return std::make_shared<Sprite>(std::move(tex));
}

}  // namespace engine
