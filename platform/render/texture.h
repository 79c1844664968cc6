// Texture: a decoded image, 8-bit RGBA, rows stored bottom row first so that pixel (0, 0) is
// the bottom-left corner like screen and UV coordinates. Loaded from PNG by the resource
// loader (decoded on its worker thread) or built in code; shared and read-only once loaded.
// The desktop renderer uploads it on first use, keyed by the asset's address and `revision`.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace engine {

class Texture : public Asset {
  public:
    Texture() = default;
    // A width x height image filled with one color (code-built textures, tests).
    Texture(int width, int height, Color fill = kWhite);

    int width() const { return w; }
    int height() const { return h; }
    // RGBA bytes, width * height * 4, bottom row first.
    const std::vector<uint8_t>& pixels() const { return data; }
    // Color at pixel (x, y) from the bottom left; clear for a point outside the image.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Bumped by every change so a back end knows to upload again.
    uint32_t revision() const { return rev; }

    // Decodes PNG (or JPEG) bytes, at most 8192 pixels a side; none with `error` set on failure.
    static std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& bytes, std::string& error);

  private:
    int w = 0;
    int h = 0;
    std::vector<uint8_t> data;
    uint32_t rev = 0;
};

}  // namespace engine
