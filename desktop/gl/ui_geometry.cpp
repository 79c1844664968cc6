#include "desktop/gl/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace desktop {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kPi = 3.14159265358979f;

// A point of the image at (u, v) of its unit square: position between the corners, and uv.
struct Mapper {
    const ImageShape& s;
    Vec2 lo, hi;  // the unit-square part the image covers (preserveAspect)
    SpriteVertex At(Vec2 uv) const {
        Vec2 p = lo + (hi - lo) * uv;
        Vec3 pos = s.corners[0] + (s.corners[3] - s.corners[0]) * p.x + (s.corners[1] - s.corners[0]) * p.y;
        return {pos, s.uvMin + (s.uvMax - s.uvMin) * uv, Vec4(s.color)};
    }
};

void Quad(const Mapper& m, Vec2 a, Vec2 b, std::vector<SpriteVertex>& out) {
    SpriteVertex bl = m.At(a), tl = m.At(Vec2(a.x, b.y)), tr = m.At(b), br = m.At(Vec2(b.x, a.y));
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

// Where a ray from the centre at `angle` leaves the unit square.
Vec2 Edge(float angle) {
    Vec2 d(std::cos(angle), std::sin(angle));
    float m = std::max(std::abs(d.x), std::abs(d.y));
    return Vec2(0.5f) + d * (0.5f / m);
}

void Pie(const Mapper& m, int origin, float amount, std::vector<SpriteVertex>& out) {
    static const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    const float start = starts[std::clamp(origin, 0, 3)];
    const float sweep = amount * 2 * kPi;  // clockwise: the angle falls
    // Corners of the square are the only bends of its edge, so slices between them are exact.
    std::vector<float> cuts{start};
    for (int k = -8; k <= 8; ++k) {
        float corner = kPi / 4 + k * kPi / 2;
        if (corner < start - 1e-5f && corner > start - sweep + 1e-5f) cuts.push_back(corner);
    }
    std::sort(cuts.begin() + 1, cuts.end(), [](float a, float b) { return a > b; });
    cuts.push_back(start - sweep);
    const SpriteVertex centre = m.At(Vec2(0.5f));
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        out.insert(out.end(), {centre, m.At(Edge(cuts[i])), m.At(Edge(cuts[i + 1]))});
}

}  // namespace

void FitAspect(float w, float h, float aspect, Vec2& lo, Vec2& hi) {
    lo = Vec2(0);
    hi = Vec2(1);
    if (!(aspect > 0) || !(w > 0) || !(h > 0)) return;
    float rectAspect = w / h;
    if (aspect > rectAspect) {
        float span = rectAspect / aspect;  // full width, less height
        lo.y = (1 - span) * 0.5f;
        hi.y = lo.y + span;
    } else {
        float span = aspect / rectAspect;
        lo.x = (1 - span) * 0.5f;
        hi.x = lo.x + span;
    }
}

void BuildImageTriangles(const ImageShape& s, std::vector<SpriteVertex>& out) {
    Mapper m{s, Vec2(0), Vec2(1)};
    if (s.spriteAspect > 0) {
        float w = glm::length(Vec2(s.corners[3] - s.corners[0]));
        float h = glm::length(Vec2(s.corners[1] - s.corners[0]));
        FitAspect(w, h, s.spriteAspect, m.lo, m.hi);
    }
    if (s.type != engine::ImageType::Filled) {
        Quad(m, Vec2(0), Vec2(1), out);
        return;
    }
    const float amount = engine::Clamp01(s.fillAmount);
    if (amount <= 0) return;
    switch (s.fillMethod) {
        case engine::FillMethod::Horizontal:
            if (s.fillOrigin == 1)
                Quad(m, Vec2(1 - amount, 0), Vec2(1), out);
            else
                Quad(m, Vec2(0), Vec2(amount, 1), out);
            break;
        case engine::FillMethod::Vertical:
            if (s.fillOrigin == 1)
                Quad(m, Vec2(0, 1 - amount), Vec2(1), out);
            else
                Quad(m, Vec2(0), Vec2(1, amount), out);
            break;
        case engine::FillMethod::Radial360:
            if (amount >= 1)
                Quad(m, Vec2(0), Vec2(1), out);
            else
                Pie(m, s.fillOrigin, amount, out);
            break;
    }
}

}  // namespace desktop
