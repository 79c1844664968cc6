// Pixels for the content generator: colors, a stable hash and tiling noise, an RGBA image and
// its PNG encoding. Everything is a pure function of its arguments (no clock, no random source),
// so the generated files come out byte for byte the same on every run.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace content {

constexpr float kPi = 3.14159265f;

struct Rgba {
    float r, g, b, a;
};

inline Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Rgba Shade(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Rgba WithAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}
// `top` drawn over `bottom` with `top`'s alpha scaled by `coverage`.
Rgba Over(Rgba bottom, Rgba top, float coverage = 1.f);

inline float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
inline float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A stable hash of integer coordinates to 0..1: the same pattern on every run and machine.
float Hash(int x, int y, int seed = 0);
// Smooth value noise that tiles with `period` cells.
float Noise(float x, float y, int period, int seed);

// Shape coverage from a signed distance in pixels (negative inside): a one-pixel soft edge.
inline float Cover(float distance) {
    return Clamp01(0.5f - distance);
}
// Signed distances of a few shapes, centred on (0, 0).
float BoxDistance(float x, float y, float halfW, float halfH, float radius);
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by);
// Inside the triangle a-b-c (any winding): negative; outside: the distance to its nearest edge.
float TriangleDistance(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);

// A closed polygon given as x, y pairs: negative inside (even-odd rule), else the distance to it.
float PolygonDistance(float x, float y, const std::vector<float>& xy);

// Coverage of a rounded rectangle of size w x h, corner radius r, at pixel centre (x, y).
float RoundedRect(float x, float y, float w, float h, float r);

class Image {
  public:
    Image(int w, int h) : w(w), h(h), px(size_t(w) * h, Rgba{0, 0, 0, 0}) {}
    int width() const { return w; }
    int height() const { return h; }
    // (x, y) from the top left, as the PNG stores rows.
    void Fill(const std::function<Rgba(int x, int y)>& f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = f(x, y);
    }
    Rgba At(int x, int y) const { return px[size_t(y) * w + x]; }
    // The PNG file's bytes (8-bit RGBA).
    std::vector<uint8_t> Png() const;

  private:
    int w, h;
    std::vector<Rgba> px;
};

}  // namespace content
