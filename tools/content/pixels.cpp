/*
 * Does the drawing arithmetic for generated images: blending, repeatable noise, shape distances
 * and PNG encoding. Distances are negative inside a shape, and coverage turns them into a soft
 * edge that can weight a blend. The stb writer's implementation is compiled here, so no other
 * source file in the same program may define its macro.
 */
#include "tools/content/pixels.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace content {

// Colours are not premultiplied, so the weighted sum is divided by the resulting alpha; the early
// return avoids dividing by zero when both are transparent. An opaque top at coverage 0.5 over an
// opaque bottom gives an even mix with alpha 1.
Rgba Over(Rgba bottom, Rgba top, float coverage) {
    float a = Clamp01(top.a * coverage);
    float outA = a + bottom.a * (1 - a);
    if (outA <= 0) return {0, 0, 0, 0};
    auto channel = [&](float t, float b) { return (t * a + b * bottom.a * (1 - a)) / outA; };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), outA};
}

float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products hash
    // identically everywhere.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

float Noise(float x, float y, int period, int seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        // The double modulo keeps negative cells in range: with period 4, cell -1 becomes 3, so
        // the pattern repeats across zero. The period must not be 0.
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

float BoxDistance(float x, float y, float halfW, float halfH, float radius) {
    float qx = std::fabs(x) - (halfW - radius), qy = std::fabs(y) - (halfH - radius);
    // For a 20 x 20 box with radius 2, point (10, 0) gives qx = 2 and qy = -8, so the distance is
    // 0.
    return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    return std::hypot(px - dx * t, py - dy * t);
}

float TriangleDistance(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    auto side = [&](float px, float py, float qx, float qy) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    float s0 = side(ax, ay, bx, by), s1 = side(bx, by, cx, cy), s2 = side(cx, cy, ax, ay);
    // Accepting three matching signs of either kind makes the winding irrelevant.
    bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    float d = std::min({SegmentDistance(x, y, ax, ay, bx, by), SegmentDistance(x, y, bx, by, cx, cy),
                        SegmentDistance(x, y, cx, cy, ax, ay)});
    return inside ? -d : d;
}

float PolygonDistance(float x, float y, const std::vector<float>& xy) {
    const size_t n = xy.size() / 2;
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        d = std::min(d, SegmentDistance(x, y, xi, yi, xj, yj));
        // Toggles for each edge crossed by a ray towards +x; the first test also skips horizontal
        // edges, which would divide by zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -d : d;
}

float RoundedRect(float x, float y, float w, float h, float r) {
    float qx = std::fabs(x - w / 2) - (w / 2 - r), qy = std::fabs(y - h / 2) - (h / 2 - r);
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
    return Clamp01(0.5f - outside);
}

std::vector<uint8_t> Image::Png() const {
    std::vector<uint8_t> rgba(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        const Rgba& c = px[i];
        rgba[i * 4 + 0] = uint8_t(std::lround(Clamp01(c.r) * 255));
        rgba[i * 4 + 1] = uint8_t(std::lround(Clamp01(c.g) * 255));
        rgba[i * 4 + 2] = uint8_t(std::lround(Clamp01(c.b) * 255));
        rgba[i * 4 + 3] = uint8_t(std::lround(Clamp01(c.a) * 255));
    }
    std::vector<uint8_t> file;
    // The writer may deliver its output in pieces, so the callback appends.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            const auto* bytes = static_cast<const uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &file, w, h, 4, rgba.data(), w * 4);
    return file;
}

}  // namespace content
