// GlResources: the GPU copies of the engine's meshes and textures, and of the font atlases.
// A mesh or texture is uploaded on first use and again when its revision changes; an entry is
// keyed by the asset's address and also remembers the asset weakly, so an address reused by a
// new asset after the old one died is seen as new, and entries of dead assets are dropped by
// Collect. Also owns the few built-in textures (plain white, a soft particle disc) and the
// samplers. Needs the GL context current for its whole life.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace desktop {

struct FontBake;

struct GlMesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ebo = 0;
    uint32_t revision = 0;
    std::weak_ptr<const engine::Mesh> source;
};

enum class SamplerKind { Repeat, Clamp, ClampNoMip };

class GlResources {
  public:
    GlResources() = default;
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    void Init();
    void Release();

    // Vertex array of a mesh (positions at 0, normals at 1, uvs at 2; 32-bit indices); none
    // for an empty or inconsistent mesh.
    const GlMesh* MeshFor(const std::shared_ptr<const engine::Mesh>& mesh);
    // GL texture of an engine texture, RGBA with mipmaps; white for none or an empty one.
    unsigned TextureFor(const std::shared_ptr<engine::Texture>& texture);
    // A font atlas as a texture reading white with the coverage as alpha.
    unsigned FontTexture(const FontBake& bake);
    unsigned whiteTexture() const { return white; }
    unsigned discTexture() const { return disc; }
    // Binds texture and sampler to unit 0.
    void Bind(unsigned texture, SamplerKind sampler) const;

    // Drops the GPU copies of assets that no longer exist.
    void Collect();
    size_t meshCount() const { return meshes.size(); }
    size_t textureCount() const { return textures.size(); }

  private:
    struct GlTexture {
        unsigned id = 0;
        uint32_t revision = 0;
        std::weak_ptr<engine::Texture> source;
    };
    void Upload(GlMesh& m, const engine::Mesh& mesh);
    void Upload(GlTexture& t, const engine::Texture& texture);

    std::unordered_map<const engine::Mesh*, GlMesh> meshes;
    std::unordered_map<const engine::Texture*, GlTexture> textures;
    std::unordered_map<uint32_t, unsigned> fonts;  // bake serial -> texture
    unsigned white = 0;
    unsigned disc = 0;
    unsigned samplers[3] = {0, 0, 0};
};

}  // namespace desktop
