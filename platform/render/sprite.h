// Sprite: a rectangle of a texture with a pivot, as the UI images and icons draw it. A PNG
// loaded as a Sprite gives the whole image with its pivot in the centre. The sprite shares
// its texture (several sprites may cut one atlas); both are read-only once loaded.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/core/rect.h"
#include "platform/render/texture.h"

namespace engine {

class Sprite : public Asset {
  public:
    Sprite() = default;
    // The whole texture, pivot in the centre.
    explicit Sprite(std::shared_ptr<Texture> texture);
    Sprite(std::shared_ptr<Texture> texture, Rect pixels, Vec2 pivot);

    const std::shared_ptr<Texture>& texture() const { return tex; }
    void PrepareOffMainThread() const override {
        if (tex) tex->PrepareOffMainThread();
    }
    // A sprite loaded from a picture: its texture's lines name that file.
    void Named() override {
        if (tex && tex->path.empty()) {
            tex->path = path;
            tex->name = name;
        }
    }
    // Pixels from the bottom left of the texture.
    const Rect& rect() const { return pixelRect; }
    // Pivot in 0..1 of the rect (0.5, 0.5 is the centre).
    Vec2 pivot() const { return pivotPoint; }
    float pixelsPerUnit() const { return ppu; }
    void SetPixelsPerUnit(float p) { ppu = p > 0 ? p : ppu; }
    // Texture coordinates of the rect's bottom-left and top-right corners (zero without texture).
    Vec2 uvMin() const;
    Vec2 uvMax() const;

    // Decodes an image file as a whole-image sprite; none with `error` set on failure.
    static std::shared_ptr<Sprite> Decode(const std::vector<uint8_t>& bytes, std::string& error);

  private:
    std::shared_ptr<Texture> tex;
    Rect pixelRect;
    Vec2 pivotPoint{0.5f, 0.5f};
    float ppu = 100.f;
};

}  // namespace engine
