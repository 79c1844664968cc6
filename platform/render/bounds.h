// Bounds: an axis-aligned box by centre and half-size, for meshes, renderers and culling.
// A plain value type; Transformed gives the box that holds this one after a matrix.
#pragma once
#include <cmath>

#include "platform/core/math.h"

namespace engine {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size

    Bounds() = default;
    Bounds(Vec3 center, Vec3 size) : center(center), extents(size * 0.5f) {}
    static Bounds MinMax(Vec3 min, Vec3 max) { return Bounds((min + max) * 0.5f, max - min); }

    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(Vec3 p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    void Encapsulate(Vec3 p) { *this = MinMax(glm::min(min(), p), glm::max(max(), p)); }

    // The axis-aligned box around this box moved by m (rotation and scale included).
    Bounds Transformed(const Mat4& m) const {
        Vec3 c = Vec3(m * Vec4(center, 1.f));
        Vec3 e{0, 0, 0};
        for (int col = 0; col < 3; ++col) e += glm::abs(Vec3(m[col])) * extents[col];
        Bounds b;
        b.center = c;
        b.extents = e;
        return b;
    }
};

}  // namespace engine
