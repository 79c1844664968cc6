// Mesh: triangles with per-vertex positions, normals and texture coordinates, split into
// sub-meshes (material slot i draws sub-mesh i, or the last one when there are fewer). The
// built-in primitives are shared, read-only meshes handed out by name; code may build its own.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the front face. In
// our left-handed world that is clockwise on screen seen from the front, so a GL back end culls
// with glFrontFace(GL_CW). Texture coordinates run from (0, 0) at the bottom left.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/render/bounds.h"

namespace engine {

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh : public Asset {
  public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position, unit length
    std::vector<Vec2> uvs;      // one per position
    std::vector<uint32_t> indices;
    std::vector<SubMesh> submeshes;  // empty: one sub-mesh over all indices

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    int subMeshCount() const { return submeshes.empty() ? 1 : int(submeshes.size()); }
    // The index range that material slot `slot` draws.
    SubMesh SubMeshForSlot(int slot) const;

    const Bounds& bounds() const { return box; }
    void RecalculateBounds();
    // Bumped by RecalculateBounds so a back end knows to upload again after edits.
    uint32_t revision() const { return rev; }
    // A number no other mesh has had or will have, copies included: a cache keyed by it never
    // takes a mesh made where a freed one lay for that one.
    uint64_t serial() const { return serialNumber.value; }
    // For a closed convex mesh (the built-in cube, roof, cylinder, sphere): `local` lies behind
    // every triangle's face by more than `margin`. Faces point the way their vertex normals do.
    bool ConvexContains(Vec3 local, float margin) const;
    // Sizes agree, indices in range, whole triangles; the problem in `error` otherwise.
    bool Validate(std::string& error) const;

    // A built-in primitive: "cube" (1 x 1 x 1), "plane" (10 x 10 in x-z, facing +y), "quad"
    // (1 x 1 in x-y, facing -z, towards a camera looking along +z), "cylinder" (radius 0.5,
    // height 2 along y), "sphere" (radius 0.5), "roof" (a triangular prism 1 x 1 x 1 with its
    // ridge along z at the top), "hip" (four slopes up to a ridge along z half as long), "frustum"
    // (four slopes up to a flat top 0.6 wide), "cone" (radius 0.5, its tip at the top), each
    // 1 x 1 x 1. All centred on the origin. None for another name.
    static std::shared_ptr<const Mesh> Primitive(std::string_view name);
    static const std::vector<std::string>& PrimitiveNames();

  private:
    struct Serial {
        Serial() : value(Next()) {}
        Serial(const Serial& /*other*/) : value(Next()) {}
        Serial& operator=(const Serial& /*other*/) {
            value = Next();  // other contents: another mesh
            return *this;
        }
        static uint64_t Next();
        uint64_t value;
    };
    Bounds box;
    uint32_t rev = 0;
    Serial serialNumber;
};

}  // namespace engine
