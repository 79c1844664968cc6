#include "platform/render/static_merge.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace engine {
namespace {

// Shared results, held weakly: they go when the last renderer using them does.
template <class T>
class WeakCache {
  public:
    // A missing key and an expired entry both give null, so the caller has one case to handle:
    // make the result and Put it again.
    std::shared_ptr<T> Find(const std::string& key) {
        auto it = entries.find(key);
        return it == entries.end() ? nullptr : it->second.lock();
    }
    // Takes no ownership: the caller must hold `value` until a renderer does, or the entry expires
    // at once. The sweep runs on the 256th, 512th and so on call, so dead keys do not pile up
    // without end.
    void Put(const std::string& key, const std::shared_ptr<T>& value) {
        // Now and then the entries of results nobody uses any more are dropped.
        if (++puts % 256 == 0) std::erase_if(entries, [](const auto& e) { return e.second.expired(); });
        entries[key] = value;
    }

  private:
    std::unordered_map<std::string, std::weak_ptr<T>> entries;
    unsigned puts = 0;
};

WeakCache<const Mesh>& Meshes() {
    static WeakCache<const Mesh> cache;
    return cache;
}
WeakCache<Material>& Materials() {
    static WeakCache<Material> cache;
    return cache;
}
// The merged renderers' material lists, by their materials' keys: the lots of a street share one.
WeakCache<MaterialList::List>& MaterialLists() {
    static WeakCache<MaterialList::List> cache;
    return cache;
}

// 64-bit FNV-1a over raw bytes; two seeds give the 128 bits a geometry key carries.
struct Hash128 {
    // Both halves read the same bytes with the same multiplier; the different start and the
    // constant added to `b` at each step keep them from running alike.
    uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            a = (a ^ p[i]) * 0x100000001b3ull;
            b = (b ^ p[i]) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
        }
    }
    // Hashes the bytes of `v` itself, so T must be a plain value without padding. A pointer counts
    // by its address, not by what it points to.
    template <class T>
    void AddValue(const T& v) {
        Add(&v, sizeof v);
    }
    // Zero padding makes this 32 characters for any value, which fits the buffer with its
    // terminator.
    std::string Text() const {
        char out[40];
        std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(a),
                      static_cast<unsigned long long>(b));
        return out;
    }
};

// The length in front keeps neighbouring texts apart: "ab" then "c" gives 2:ab1:c, while "a" then
// "bc" gives 1:a2:bc.
void AddText(std::string& key, std::string_view text) {
    key += std::to_string(text.size());
    key += ':';
    key += text;
}
// Values are compared bit for bit, so 0.0 and -0.0 make different keys. Zero bytes count too,
// since the string knows its own length.
void AddBits(std::string& key, const void* data, size_t size) {
    key.append(static_cast<const char*>(data), size);
}

// Everything a material draws with, so two materials with the same key look the same.
std::string MaterialKey(const Material& m) {
    std::string key;
    AddText(key, m.name);
    AddText(key, m.shader);
    AddBits(key, &m.color, sizeof m.color);
    // Textures enter the key by address: two textures with equal pixels still keep their materials
    // apart.
    const Texture* main = m.mainTexture.get();
    AddBits(key, &main, sizeof main);
    AddBits(key, &m.mainTextureScale, sizeof m.mainTextureScale);
    AddBits(key, &m.mainTextureOffset, sizeof m.mainTextureOffset);
    for (const auto& t : m.textures) {
        AddText(key, t.name);
        const Texture* p = t.texture.get();
        AddBits(key, &p, sizeof p);
    }
    // Ends the list of textures. An entry starts with the digits of its name's length, so the bar
    // cannot be mistaken for one more entry.
    key += '|';
    for (const auto& c : m.colors) {
        AddText(key, c.name);
        AddBits(key, &c.value, sizeof c.value);
    }
    key += '|';
    for (const auto& f : m.floats) {
        AddText(key, f.name);
        AddBits(key, &f.value, sizeof f.value);
    }
    return key;
}

// The first material seen with a key is the one handed out for it while somebody holds it; later
// sources with that key only supply the key.
std::shared_ptr<Material> SharedMaterial(const std::shared_ptr<Material>& source, const std::string& key) {
    if (auto found = Materials().Find(key)) return found;
    // A shared asset of no renderer's own: a renderer asking for its materials copies it.
    auto shared = source->instanceOwner() ? source->Instance(ObjectId{}) : source;
    Materials().Put(key, shared);
    return shared;
}

// Scales first, then rotates, then moves: with scale 2, no rotation and position (3, 0, 0), the
// point (1, 0, 0) lands on (5, 0, 0).
Mat4 LocalMatrix(const Transform& t) {
    return glm::translate(Mat4(1), t.localPosition) * glm::mat4_cast(t.localRotation) *
           glm::scale(Mat4(1), t.localScale);
}

// The piece's matrix in the root's space, from its local values alone: the same for every copy of
// a template wherever it stands, so copies share their merged mesh.
Mat4 MatrixBelow(const GameObject& root, const GameObject& piece) {
    // Each parent's matrix goes on the left, up to but without the root's, which the merged object
    // gets as its child. Without rotation or scale, a piece at x 1 in a group at x 10 gives x 11
    // wherever the root stands.
    Mat4 m = LocalMatrix(piece.transform());
    for (const GameObject* g = piece.Parent(); g && g != &root; g = g->Parent())
        m = LocalMatrix(g->transform()) * m;
    return m;
}

// Points into the live scene, so it is valid only until the pieces are destroyed at the end of the
// merge. `group` is the number of the sub-mesh and of the material slot, set once the materials
// are compared.
struct Piece {
    GameObject* object = nullptr;
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    Mat4 matrix{1};
    int group = 0;
};

// The object's renderer when the object is a plain piece, else none.
const MeshRenderer* PlainPiece(const GameObject& g, int layer) {
    if (!g.activeSelf() || g.destroyPending() || !g.Children().empty() || g.layer() != layer) return nullptr;
    const auto& components = g.Components();
    if (components.size() != 2) return nullptr;
    const Component* c = components[1].get();
    // The exact type is asked for, so a class derived from MeshRenderer is left alone; it also
    // makes the static_cast below valid.
    if (typeid(*c) != typeid(MeshRenderer)) return nullptr;
    const auto* r = static_cast<const MeshRenderer*>(c);
    // One material and one sub-mesh per piece let BuildMesh put the piece's whole index list into
    // a single group.
    if (!r->enabled() || r->materialCount() != 1 || !r->sharedMaterials()[0]) return nullptr;
    const Mesh* mesh = r->mesh();
    return mesh && mesh->subMeshCount() == 1 && mesh->vertexCount() > 0 ? r : nullptr;
}

// Walks depth first in child order. That order enters the geometry hash and the vertex order, so
// copies share a mesh only when they are walked alike. An object that is no plain piece stays, but
// its children are still looked at; an inactive or kept one ends the walk there.
void Collect(GameObject& g, const GameObject& root, const std::vector<const GameObject*>& keep,
             std::vector<Piece>& out) {
    for (const auto& child : g.Children()) {
        GameObject& c = *child;
        if (!c.activeSelf() || c.destroyPending()) continue;
        if (std::find(keep.begin(), keep.end(), &c) != keep.end()) continue;
        if (const MeshRenderer* r = PlainPiece(c, root.layer())) {
            const Mat4 m = MatrixBelow(root, c);
            // A piece scaled flat has no normal matrix; it stays as it is.
            if (glm::determinant(glm::mat3(m)) == 0.f) continue;
            out.push_back({&c, r, r->mesh(), m, 0});
        } else {
            Collect(c, root, keep, out);
        }
    }
}

std::shared_ptr<const Mesh> BuildMesh(const std::vector<Piece>& pieces, int groups, const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    size_t vertices = 0, indices = 0;
    for (const Piece& p : pieces) {
        vertices += p.mesh->vertexCount();
        indices += p.mesh->indices.size();
    }
    mesh->positions.reserve(vertices);
    mesh->normals.reserve(vertices);
    mesh->uvs.reserve(vertices);
    mesh->indices.reserve(indices);
    // Writes group by group, not in list order, so that each sub-mesh is one unbroken index range.
    // With two pieces of 24 vertices and 36 indices in group 0, the second has base 24, its index
    // 5 becomes 29, and group 1 starts at index 72.
    for (int group = 0; group < groups; ++group) {
        SubMesh sub;
        sub.firstIndex = static_cast<uint32_t>(mesh->indices.size());
        for (const Piece& p : pieces) {
            if (p.group != group) continue;
            const auto base = static_cast<uint32_t>(mesh->positions.size());
            // The inverse transpose keeps normals perpendicular under uneven scale: scale (2, 1,
            // 1) turns the direction (1, 1, 0) into (0.5, 1, 0) before normalizing. The inverse
            // exists because Collect leaves out matrices with determinant 0.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.matrix)));
            const Mesh& src = *p.mesh;
            for (size_t v = 0; v < src.vertexCount(); ++v) {
                mesh->positions.push_back(Vec3(p.matrix * Vec4(src.positions[v], 1.f)));
                // Missing normals and texture coordinates are filled in so the three vertex arrays
                // keep the same length; the length test below avoids dividing by zero.
                const Vec3 n = v < src.normals.size() ? normalMatrix * src.normals[v] : Vec3(0, 1, 0);
                const float length = glm::length(n);
                mesh->normals.push_back(length > 0.f ? n / length : Vec3(0, 1, 0));
                mesh->uvs.push_back(v < src.uvs.size() ? src.uvs[v] : Vec2(0));
            }
            for (uint32_t i : src.indices) mesh->indices.push_back(base + i);
        }
        sub.indexCount = static_cast<uint32_t>(mesh->indices.size()) - sub.firstIndex;
        mesh->submeshes.push_back(sub);
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

StaticMergeResult MergeStaticPieces(GameObject& root, const std::vector<const GameObject*>& keep,
                                    std::string_view geometryKey, MergeInto into) {
    StaticMergeResult result;
    Scene* scene = root.scene();
    if (!scene) return result;
    std::vector<Piece> pieces;
    Collect(root, root, keep, pieces);
    const bool onRoot = into == MergeInto::Root && !root.GetComponent<Renderer>();
    // One piece merged below the root is no saving; onto the root it saves the piece's object.
    if (pieces.size() < (onRoot ? 1u : 2u)) return result;

    // Group by what the pieces look like, in the order the groups first appear.
    std::vector<std::string> groupKeys;
    std::vector<std::shared_ptr<Material>> groupMaterials;
    Hash128 geometry;
    for (Piece& p : pieces) {
        const std::shared_ptr<Material>& material =
            p.object->GetComponent<MeshRenderer>()->sharedMaterials()[0];
        std::string key = MaterialKey(*material);
        auto it = std::find(groupKeys.begin(), groupKeys.end(), key);
        p.group = static_cast<int>(it - groupKeys.begin());
        if (it == groupKeys.end()) {
            groupMaterials.push_back(SharedMaterial(material, key));
            groupKeys.push_back(std::move(key));
        }
        geometry.AddValue(p.mesh->serial());  // never an address: a freed mesh's may come back
        geometry.AddValue(p.mesh->revision());
        geometry.Add(&p.matrix, sizeof p.matrix);
        geometry.AddValue(p.group);
    }
    const std::string meshKey =
        std::string(geometryKey) + "#" + std::to_string(pieces.size()) + "#" + geometry.Text();
    std::shared_ptr<const Mesh> mesh = Meshes().Find(meshKey);
    if (!mesh) {
        mesh = BuildMesh(pieces, static_cast<int>(groupKeys.size()), std::string(geometryKey) + " (merged)");
        Meshes().Put(meshKey, mesh);
    }

    GameObject* merged = onRoot ? &root : scene->CreateObject("MergedPieces", &root.transform());
    merged->SetLayer(root.layer());
    auto* renderer = merged->AddComponent<MeshRenderer>();
    renderer->SetMesh(mesh);
    std::string listKey;
    for (const std::string& k : groupKeys) listKey.append(std::to_string(k.size())).append(":").append(k);
    std::shared_ptr<MaterialList::List> list = MaterialLists().Find(listKey);
    if (!list) {
        list = std::make_shared<MaterialList::List>(std::move(groupMaterials));
        MaterialLists().Put(listKey, list);
    }
    renderer->ShareMaterials(std::move(list));

    // Removed at once, so a street built in one frame never holds both forms of its houses.
    for (const Piece& p : pieces) {
        GameObject* parent = p.object->Parent();
        scene->DestroyImmediate(p.object);
        ++result.objectsRemoved;
        // Groups left with nothing but their transform go too.
        while (parent && parent != &root && parent->Children().empty() && parent->Components().size() == 1 &&
               std::find(keep.begin(), keep.end(), parent) == keep.end()) {
            GameObject* up = parent->Parent();
            scene->DestroyImmediate(parent);
            ++result.objectsRemoved;
            parent = up;
        }
    }
    result.merged = merged;
    result.piecesMerged = static_cast<int>(pieces.size());
    return result;
}

}  // namespace engine
