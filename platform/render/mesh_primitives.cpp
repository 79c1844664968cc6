// The built-in primitive meshes, built once on first use. Every face is added through Quad or
// Triangle, which order the corners so the winding agrees with the face's outward normal.
#include <cmath>
#include <map>
#include <mutex>

#include "platform/render/mesh.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Appends to a mesh it only refers to, so the mesh must outlive it. Vertices are added and never
// removed or moved, which keeps the indices that Vertex returns valid for later triangles.
class Builder {
  public:
    explicit Builder(Mesh& m) : m(m) {}

    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(glm::normalize(n));
        m.uvs.push_back(uv);
        return uint32_t(m.positions.size() - 1);
    }
    // Emits (a, b, c) or (a, c, b), whichever faces `facing`.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 facing) {
        // Only the sign of the dot product counts, so `facing` may be rough and of any length.
        // Corners (0,0,0), (1,0,0), (0,0,1) have the cross product (0,-1,0); with +y as `facing`
        // the dot product is -1, and b and c trade places.
        Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::dot(n, facing) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Corners in order around the face (either direction); one flat normal.
    void Quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3) {
        uint32_t a = Vertex(p0, n, uv0), b = Vertex(p1, n, uv1), c = Vertex(p2, n, uv2),
                 d = Vertex(p3, n, uv3);
        // Both halves share the diagonal from a to c. Corners given crosswise instead of around
        // the face would make them overlap and leave a gap.
        Triangle(a, b, c, n);
        Triangle(a, c, d, n);
    }

  private:
    Mesh& m;
};

Mesh Cube() {
    Mesh m;
    Builder b(m);
    // Each face: outward normal n, with u along `right` and v along `up` seen from outside.
    struct Face {
        Vec3 n, right, up;
    };
    const Face faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                          {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    // Corners are not shared between faces, since each needs its own flat normal: 24 vertices and
    // 36 indices in all. The first face starts at (-0.5, -0.5, -0.5) with texture coordinate (0,
    // 0).
    for (const Face& f : faces) {
        Vec3 c = f.n * 0.5f, r = f.right * 0.5f, u = f.up * 0.5f;
        b.Quad(c - r - u, c + r - u, c + r + u, c - r + u, f.n, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    }
    return m;
}

Mesh Plane() {
    Mesh m;
    Builder b(m);
    // Ten cells a side need eleven points a side: 121 vertices, shared by 200 triangles, which
    // works because they all have the same normal.
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Vertex({x - 5.f, 0, z - 5.f}, {0, 1, 0}, {x / float(cells), z / float(cells)});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row holds cells + 1 vertices, so that is the step to the next row. The cell at x =
            // 2, z = 1 has i = 13, right = 14, up = 24 and its far corner at 25.
            uint32_t i = uint32_t(z * (cells + 1) + x);
            uint32_t right = i + 1, up = i + uint32_t(cells + 1);
            b.Triangle(i, right, up + 1, {0, 1, 0});
            b.Triangle(i, up + 1, up, {0, 1, 0});
        }
    return m;
}

Mesh QuadMesh() {
    Mesh m;
    Builder b(m);
    b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 0}, {1, 0},
           {1, 1}, {0, 1});
    return m;
}

Mesh Cylinder() {
    Mesh m;
    Builder b(m);
    const int segments = 24;
    const float r = 0.5f, h = 1.f;
    auto ring = [&](int i) {
        float a = 2 * kPi * i / segments;
        return Vec3(std::cos(a), 0, std::sin(a));
    };
    for (int i = 0; i <= segments; ++i) {  // side: a seam column repeated for the u wrap
        Vec3 d = ring(i);
        b.Vertex(d * r + Vec3(0, -h, 0), d, {i / float(segments), 0});
        b.Vertex(d * r + Vec3(0, h, 0), d, {i / float(segments), 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Each column added a low and then a high vertex, so column i starts at 2i: for i = 3
        // these are 6, 7, 8 and 9. The repeated seam column keeps the last step in range.
        uint32_t lo = uint32_t(2 * i), hi = lo + 1, lo2 = lo + 2, hi2 = lo + 3;
        // The sum of both edge directions points outwards between them; it needs no normalizing to
        // choose the winding.
        Vec3 out = ring(i) + ring(i + 1);
        b.Triangle(lo, lo2, hi2, out);
        b.Triangle(lo, hi2, hi, out);
    }
    for (float y : {-h, h}) {  // caps
        Vec3 n(0, y > 0 ? 1.f : -1.f, 0);
        // The caps get vertices of their own, because the side's vertices carry sideways normals.
        // The rim follows directly after the centre, at centre + 1 to centre + 25, which the
        // triangles below rely on.
        uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            Vec3 d = ring(i);
            b.Vertex(d * r + Vec3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int i = 0; i < segments; ++i)
            b.Triangle(centre, centre + 1 + uint32_t(i), centre + 2 + uint32_t(i), n);
    }
    return m;
}

Mesh Sphere() {
    Mesh m;
    Builder b(m);
    const int lon = 24, lat = 16;
    const float r = 0.5f;
    for (int y = 0; y <= lat; ++y) {
        // Rows run from pole to pole: y = 8 gives a quarter turn short of neither, the equator,
        // where d.y is 0 and v is 0.5.
        float phi = kPi * y / lat;  // 0 at the south pole
        for (int x = 0; x <= lon; ++x) {
            float theta = 2 * kPi * x / lon;
            Vec3 d(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
            b.Vertex(d * r, d, {x / float(lon), y / float(lat)});
        }
    }
    for (int y = 0; y < lat; ++y)
        for (int x = 0; x < lon; ++x) {
            // Each row has lon + 1 = 25 vertices, its last repeating the first position with u = 1
            // so the texture does not run backwards across the seam.
            uint32_t i = uint32_t(y * (lon + 1) + x), right = i + 1, up = i + uint32_t(lon + 1),
                     upRight = up + 1;
            Vec3 out = m.positions[i] + m.positions[right] + m.positions[up] + m.positions[upRight];
            // In the bottom row i and right meet at the pole, and in the top row up and upRight
            // do, so the triangle using both would have no area.
            if (y != 0) b.Triangle(i, right, upRight, out);  // the pole rows have one real triangle
            if (y != lat - 1) b.Triangle(i, upRight, up, out);
        }
    return m;
}

Mesh Roof() {
    Mesh m;
    Builder b(m);
    const Vec3 ridgeFront(0, 0.5f, -0.5f), ridgeBack(0, 0.5f, 0.5f);
    const Vec3 lf(-0.5f, -0.5f, -0.5f), rf(0.5f, -0.5f, -0.5f), lb(-0.5f, -0.5f, 0.5f), rb(0.5f, -0.5f, 0.5f);
    // The slope rises 1 while going 0.5 inwards, so (-1, 0.5, 0) is at right angles to it: -1 *
    // 0.5 + 0.5 * 1 = 0.
    const Vec3 leftN = glm::normalize(Vec3(-1, 1, 0) * Vec3(1, 0.5f, 1)), rightN = Vec3(-leftN.x, leftN.y, 0);
    b.Quad(lf, lb, ridgeBack, ridgeFront, leftN, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    // Goes round the opposite way from the left slope, with its texture coordinates reordered to
    // match, so v is still 1 along the ridge.
    b.Quad(rf, ridgeFront, ridgeBack, rb, rightN, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    b.Quad(lf, rf, rb, lb, {0, -1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    for (auto [l, r, top, n] :
         {std::tuple{lf, rf, ridgeFront, Vec3(0, 0, -1)}, std::tuple{lb, rb, ridgeBack, Vec3(0, 0, 1)}}) {
        uint32_t a = b.Vertex(l, n, {0, 0}), c = b.Vertex(r, n, {1, 0}), t = b.Vertex(top, n, {0.5f, 1});
        b.Triangle(a, c, t, n);
    }
    return m;
}

// A roof over the unit box whose four slopes meet in a ridge along z, `ridge` long (0 makes a
// pyramid), or (top > 0) stop at a flat top `top` wide: hip, pyramid and mansard roofs.
Mesh Hipped(float ridge, float top) {
    Mesh m;
    Builder b(m);
    // A flat top takes precedence over the ridge length. Hip's 0.5 and 0 give rx = 0 and rz =
    // 0.25, a ridge from z = -0.25 to 0.25; Frustum's top of 0.6 gives 0.3 for both.
    const float h = 0.5f, rx = top * 0.5f, rz = top > 0 ? top * 0.5f : ridge * 0.5f;
    const Vec3 b0(-h, -h, -h), b1(h, -h, -h), b2(h, -h, h), b3(-h, -h, h);
    const Vec3 t0(-rx, h, -rz), t1(rx, h, -rz), t2(rx, h, rz), t3(-rx, h, rz);
    const Vec3 base[4] = {b0, b1, b2, b3}, crest[4] = {t0, t1, t2, t3};
    const Vec3 centre(0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = base[i], c = base[(i + 1) % 4], d = crest[(i + 1) % 4], e = crest[i];
        // Taken from a, c and e, leaving out d, because d and e coincide where a slope ends in a
        // point.
        const Vec3 n = glm::normalize(glm::cross(c - a, e - a));
        // The cross product may point either way. The body is convex around the origin, so the
        // outward normal is the one that agrees with the middle of the base edge.
        const Vec3 out = glm::dot(n, (a + c) * 0.5f - centre) > 0 ? n : -n;
        // For the hip, slopes 0 and 2 end in a point and become triangles, while 1 and 3 reach
        // along the ridge and become quads.
        if (glm::distance(d, e) < 1e-5f) {
            uint32_t i0 = b.Vertex(a, out, {0, 0}), i1 = b.Vertex(c, out, {1, 0}),
                     i2 = b.Vertex(e, out, {0.5f, 1});
            b.Triangle(i0, i1, i2, out);
        } else {
            // A top of 0.6 puts the upper corners at u = 0.8 and 0.2, straight above their places
            // on the base, so the texture is not stretched sideways.
            b.Quad(a, c, d, e, out, {0, 0}, {1, 0}, {0.5f + 0.5f * top, 1}, {0.5f - 0.5f * top, 1});
        }
    }
    b.Quad(b0, b1, b2, b3, {0, -1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    if (top > 0) b.Quad(t0, t1, t2, t3, {0, 1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    return m;
}
Mesh Hip() {
    return Hipped(0.5f, 0.f);
}
Mesh Frustum() {
    return Hipped(0.f, 0.6f);
}

// A cone over the unit box, its tip at the top.
Mesh Cone() {
    Mesh m;
    Builder b(m);
    const int segments = 24;
    const Vec3 tip(0, 0.5f, 0);
    auto ring = [&](int i) {
        float a = 2 * kPi * i / segments;
        return Vec3(0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a));
    };
    for (int i = 0; i < segments; ++i) {
        const Vec3 p = ring(i), q = ring(i + 1);
        const Vec3 mid = (p + q) * 0.5f;
        // The side falls 1 over a radius of 0.5, so its normal rises half as much as it reaches
        // outwards.
        const Vec3 out = glm::normalize(Vec3(mid.x, 0.5f * glm::length(Vec3(mid.x, 0, mid.z)), mid.z));
        // The tip is repeated for each segment, as every side has its own flat normal and its own
        // u in the middle of its strip.
        uint32_t i0 = b.Vertex(p, out, {i / float(segments), 0}),
                 i1 = b.Vertex(q, out, {(i + 1) / float(segments), 0}),
                 i2 = b.Vertex(tip, out, {(i + 0.5f) / float(segments), 1});
        b.Triangle(i0, i1, i2, out);
    }
    const Vec3 down(0, -1, 0);
    uint32_t centre = b.Vertex({0, -0.5f, 0}, down, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        const Vec3 p = ring(i);
        // Here p already includes the radius of 0.5, so adding 0.5 spans 0 to 1 without the
        // halving that the cylinder's caps need.
        b.Vertex(p, down, {0.5f + p.x, 0.5f + p.z});
    }
    for (int i = 0; i < segments; ++i)
        b.Triangle(centre, centre + 1 + uint32_t(i), centre + 2 + uint32_t(i), down);
    return m;
}

struct Entry {
    const char* name;
    Mesh (*build)();
};
// Both the look-up and the list of names read this table, so a new shape needs just its builder
// and an entry here.
const Entry kPrimitives[] = {{"cube", Cube},         {"plane", Plane},     {"quad", QuadMesh},
                             {"cylinder", Cylinder}, {"sphere", Sphere},   {"roof", Roof},
                             {"hip", Hip},           {"frustum", Frustum}, {"cone", Cone}};

}  // namespace

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view name) {
    // Built once each; asset loads may ask from the worker thread.
    static std::mutex lock;
    // The transparent comparison lets find take the string_view without making a string first.
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    // Held through the build as well, so two threads asking for the same new name get one shared
    // mesh.
    std::lock_guard<std::mutex> hold(lock);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    for (const Entry& e : kPrimitives) {
        if (name != e.name) continue;
        auto mesh = std::make_shared<Mesh>(e.build());
        // MeshRenderer compares this name with the one in its field to tell whether its mesh is
        // still current; without it, it would look the mesh up again on each use.
        mesh->name = e.name;
        mesh->RecalculateBounds();
        cache.emplace(std::string(name), mesh);
        return mesh;
    }
    return nullptr;
}

const std::vector<std::string>& Mesh::PrimitiveNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : kPrimitives) n.emplace_back(e.name);
        return n;
    }();
    return names;
}

}  // namespace engine
