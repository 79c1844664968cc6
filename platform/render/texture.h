// Texture: a decoded image, 8-bit RGBA, rows stored bottom row first so that pixel (0, 0) is
// the bottom-left corner like screen and UV coordinates. Loaded from PNG by the resource
// loader or built in code; shared and read-only once loaded. A loaded file keeps its compressed
// bytes and decodes them the first time its pixels are read: only the renderer reads them, so a
// headless run never pays for decoding. The desktop renderer uploads it on first use, keyed by
// the asset's address and `revision`.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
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
    // RGBA bytes, width * height * 4, bottom row first; empty when a deferred decode failed.
    const std::vector<uint8_t>& pixels() const;
    // Color at pixel (x, y) from the bottom left; clear for a point outside the image.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Bumped by every change so a back end knows to upload again.
    uint32_t revision() const { return rev; }

    // Decodes PNG (or JPEG) bytes, at most 8192 pixels a side; none with `error` set on failure.
    static std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& bytes, std::string& error);
    // Reads only the header now (size, format; none with `error` set when it is not an image)
    // and keeps the bytes to decode at the first pixel read. A body that fails then logs an
    // error and leaves the texture without pixels.
    static std::shared_ptr<Texture> DecodeOnFirstUse(std::vector<uint8_t> bytes, std::string& error);
    // Decodes kept bytes now (an asynchronous load's worker does it, so the first draw does not).
    void PrepareOffMainThread() const override { (void)pixels(); }
    // True until the kept bytes are decoded.
    bool decodePending() const { return deferred && !decoded.load(std::memory_order_acquire); }

  private:
    void DecodeNow() const;

    int w = 0;
    int h = 0;
    // Filled by the first read of a texture loaded with DecodeOnFirstUse; the once flag lets a
    // worker and the main thread both read it.
    mutable std::vector<uint8_t> data;
    mutable std::vector<uint8_t> encoded;
    mutable std::once_flag decodeOnce;
    mutable std::atomic<bool> decoded{false};
    bool deferred = false;  // set once, before the texture is shared
    uint32_t rev = 0;
};

}  // namespace engine
