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
        if (s.indexCount % 3 != 0 || size_t(s.firstIndex) + s.indexCount > indices.size()) {
            error = "a sub-mesh range is outside the indices";
            return false;
        }
    }
    return true;
}

}  // namespace engine
