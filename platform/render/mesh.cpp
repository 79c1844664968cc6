/*
 * Answers questions about a mesh's public arrays and refreshes what is derived from them. Nothing
 * here watches the arrays, so code that edits positions calls RecalculateBounds afterwards, which
 * renews the box and the revision together. Validate reports the first mismatch it meets, while
 * ConvexContains checks what it reads itself and needs no Validate before it.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace engine {

uint64_t Mesh::Serial::Next() {
    static std::atomic<uint64_t> last{0};  // meshes are also made on the loader's thread
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

SubMesh Mesh::SubMeshForSlot(int slot) const {
    if (submeshes.empty()) return SubMesh{0, uint32_t(indices.size())};
    // With two sub-meshes, slot 5 gives 1 and slot -1 gives 0. The empty case has to leave first,
    // as the upper limit would be -1, below the lower one.
    int i = std::clamp(slot, 0, int(submeshes.size()) - 1);
    return submeshes[size_t(i)];
}

void Mesh::RecalculateBounds() {
    ++rev;
    if (positions.empty()) {
        box = Bounds();
        return;
    }
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    box = Bounds::MinMax(lo, hi);
}

bool Mesh::Validate(std::string& error) const {
    if (normals.size() != positions.size() || uvs.size() != positions.size()) {
        error = "normals and uvs must match the positions in number";
        return false;
    }
    if (indices.size() % 3 != 0) {
        error = "the index count is not a multiple of 3";
        return false;
    }
    for (uint32_t i : indices) {
        if (i >= positions.size()) {
            error = "index " + std::to_string(i) + " is past the last vertex";
            return false;
        }
    }
    for (const SubMesh& s : submeshes) {
        // Widened to size_t before adding, so where that has 64 bits a huge firstIndex cannot wrap
        // round into range.
        if (s.indexCount % 3 != 0 || size_t(s.firstIndex) + s.indexCount > indices.size()) {
            error = "a sub-mesh range is outside the indices";
            return false;
        }
    }
    return true;
}

bool Mesh::ConvexContains(Vec3 local, float margin) const {
    if (indices.size() < 12 || normals.size() != positions.size()) return false;  // no volume
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 >= positions.size() || i1 >= positions.size() || i2 >= positions.size()) return false;
        const Vec3 a = positions[i0];
        Vec3 n = glm::cross(positions[i1] - a, positions[i2] - a);
        const float len = glm::length(n);
        if (len < 1e-9f) continue;  // a sliver adds no face
        n /= len;
        if (glm::dot(n, normals[i0] + normals[i1] + normals[i2]) < 0) n = -n;
        // For the unit cube and margin 0.1, x = 0.45 lies at -0.05 from the +x face, which is
        // above -0.1, so it counts as outside.
        if (glm::dot(n, local - a) > -margin) return false;
    }
    return true;
}

}  // namespace engine
