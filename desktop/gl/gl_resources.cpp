/*
 * Turns pixels and vertices held in main memory into GL objects and hands out their names. Init
 * has to run before anything is bound, because it makes the white texture that stands in for
 * missing images and the samplers that Bind pairs with a texture. MeshFor and TextureFor look an
 * asset up, compare revisions and pass new or changed ones to Upload; font atlases take their own
 * path and are cached by serial. Wrapping and filtering live in the samplers, so a texture itself
 * only has to state how many levels it has.
 */
#include "desktop/gl/gl_resources.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "desktop/gl/gl_api.h"
#include "desktop/gl/mip_chain.h"
#include "desktop/text/font_atlas.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace desktop {
namespace {

// Leaves the new texture bound to whichever unit is active. The caller owns the returned name, and
// rgba must hold w * h * 4 bytes.
unsigned MakeTexture(int w, int h, const uint8_t* rgba, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    int levels = 0;
    if (mipmaps) {
        // Made here, not by glGenerateMipmap: see mip_chain.h.
        std::vector<uint8_t> level, next;
        const uint8_t* src = rgba;
        // Runs until both sides are 1, so a long thin image still gets its full chain; the 64 by
        // 64 disc ends with levels at 6.
        for (int lw = w, lh = h; lw > 1 || lh > 1;) {
            int nw = 0, nh = 0;
            HalveRgba(src, lw, lh, next, nw, nh);
            // The swap keeps the level just made as the next source and frees the other buffer for
            // output, so no step reads and writes the same memory. src has to be set again because
            // it would still point at the older level.
            level.swap(next);
            src = level.data();
            lw = nw;
            lh = nh;
            glTexImage2D(GL_TEXTURE_2D, ++levels, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, src);
        }
    }
    // GL expects up to 1000 levels by default, and a texture lacking some of them is incomplete
    // under a mipmap filter. Naming the last real level keeps even the one-level white texture
    // usable with every sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    return t;
}

}  // namespace

GlResources::~GlResources() {
    Release();
}

void GlResources::Init() {
    const uint8_t w[4] = {255, 255, 255, 255};
    white = MakeTexture(1, 1, w, /*mipmaps=*/false);
    // A soft round spot: particles are drawn as discs, not squares.
    const int n = 64;
    // All bytes start at 255 and only alpha is written below, so the color stays white up to the
    // rim and filtering brings in no dark edge.
    std::vector<uint8_t> spot(size_t(n) * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1: x = 0 gives -0.984 and x = 63 gives 0.984, so the
            // spot is symmetric.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // Solid out to 0.6 of the radius, then a linear fall to 0 at the edge. At d = 0.7
            // alpha is 1 - 0.1 / 0.4 = 0.75, stored as 191.
            float a = d >= 1 ? 0.f : (d < 0.6f ? 1.f : 1.f - (d - 0.6f) / 0.4f);
            spot[(size_t(y) * n + size_t(x)) * 4 + 3] = uint8_t(std::lround(a * 255));
        }
    disc = MakeTexture(n, n, spot.data(), /*mipmaps=*/true);

    glGenSamplers(3, samplers);
    // These two tables are in the order of SamplerKind, which Bind uses as the index; a new kind
    // needs an entry in each and a larger samplers array.
    const GLint wraps[3] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
    const GLint mins[3] = {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR};
    for (int i = 0; i < 3; ++i) {
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, wraps[i]);
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, wraps[i]);
        glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, mins[i]);
        glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
}

// Clears every map and zeroes every name, so a second call, such as the destructor's after an
// explicit one, makes no GL calls.
void GlResources::Release() {
    for (auto& [k, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    meshes.clear();
    for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
    textures.clear();
    for (auto& [k, id] : fonts) glDeleteTextures(1, &id);
    fonts.clear();
    if (white) glDeleteTextures(1, &white);
    if (disc) glDeleteTextures(1, &disc);
    white = disc = 0;
    if (samplers[0]) glDeleteSamplers(3, samplers);
    samplers[0] = samplers[1] = samplers[2] = 0;
}

// Normals and uvs are read at each position's index, so MeshFor runs Validate before it calls
// this. An entry that already has buffers keeps their names and only has its contents replaced.
void GlResources::Upload(GlMesh& m, const engine::Mesh& mesh) {
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
    }
    // Interleaved position, normal, uv.
    const size_t n = mesh.positions.size();
    std::vector<float> data(n * 8);
    for (size_t i = 0; i < n; ++i) {
        float* v = &data[i * 8];
        v[0] = mesh.positions[i].x, v[1] = mesh.positions[i].y, v[2] = mesh.positions[i].z;
        v[3] = mesh.normals[i].x, v[4] = mesh.normals[i].y, v[5] = mesh.normals[i].z;
        v[6] = mesh.uvs[i].x, v[7] = mesh.uvs[i].y;
    }
    // The vertex array records the index buffer bound while it is current and the vertex buffer
    // behind each attribute pointer, so it is bound first and unbound last. Locations 3 to 9 are
    // left for GlScenePass::BindInstances.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // 32 bytes a vertex: position at byte 0, normal at 12, uv at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    m.revision = mesh.revision();
}

// The pointer stays good while other meshes are added, since the map does not move its elements,
// but ends when Collect or Release drops the entry.
const GlMesh* GlResources::MeshFor(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    std::string problem;
    auto it = meshes.find(mesh.get());
    // A dead source locks to null, which cannot equal the mesh asked for, so a reused address
    // falls through to a fresh upload.
    if (it != meshes.end() && it->second.source.lock() == mesh) {
        if (it->second.revision != mesh->revision()) {
            // On failure the stored revision stays old, so later calls check again until the mesh
            // is valid.
            if (!mesh->Validate(problem)) return nullptr;
            Upload(it->second, *mesh);
        }
        return &it->second;
    }
    if (!mesh->Validate(problem)) return nullptr;
    // May find the entry of a dead mesh at the same address; its GL objects are then refilled, not
    // leaked.
    GlMesh& m = meshes[mesh.get()];
    m.source = mesh;
    Upload(m, *mesh);
    return &m;
}

void GlResources::Upload(GlTexture& t, const engine::Texture& texture) {
    // The name changes with every upload, so callers should ask TextureFor again and not keep an
    // id across a revision change.
    if (t.id) glDeleteTextures(1, &t.id);
    t.id = MakeTexture(texture.width(), texture.height(), texture.pixels().data(), /*mipmaps=*/true);
    t.revision = texture.revision();
}

unsigned GlResources::TextureFor(const std::shared_ptr<engine::Texture>& texture) {
    // The byte count is checked because GL reads width * height * 4 bytes whatever the vector
    // holds: a 2 by 2 image needs 16.
    if (!texture || texture->width() < 1 || texture->height() < 1 ||
        texture->pixels().size() != size_t(texture->width()) * size_t(texture->height()) * 4)
        return white;
    auto it = textures.find(texture.get());
    if (it != textures.end() && it->second.source.lock() == texture) {
        if (it->second.revision != texture->revision()) Upload(it->second, *texture);
        return it->second.id;
    }
    GlTexture& t = textures[texture.get()];
    t.source = texture;
    Upload(t, *texture);
    return t.id;
}

// Nothing compares contents here, so a changed atlas shows up only under a new serial. Collect
// leaves these textures alone; they live until Release.
unsigned GlResources::FontTexture(const FontBake& bake) {
    auto it = fonts.find(bake.serial);
    if (it != fonts.end()) return it->second;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows here are one or two bytes a pixel. With GL's default alignment of 4, a 101-byte row
    // would be read as 104 and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Read as white with the coverage in alpha, so text shares the image shader.
#if TINTTOWN_GL_ES
    // WebGL has no texture swizzle: the white is stored, as the luminance beside the coverage
    // (half the bytes of RGBA to fill and upload).
    const size_t n = bake.pixels.size();
    // A plain array skips the zero fill a vector would do; the loop writes every byte.
    std::unique_ptr<uint8_t[]> la(new uint8_t[n * 2]);
    for (size_t i = 0; i < n; ++i) {
        la[i * 2] = 255;
        la[i * 2 + 1] = bake.pixels[i];
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, bake.width, bake.height, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, la.get());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bake.width, bake.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 bake.pixels.data());
    // Red, green and blue read as 1 and alpha reads the stored red, so coverage 128 samples as (1,
    // 1, 1, 0.5).
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    fonts.emplace(bake.serial, t);
    return t;
}

// Texture name 0 falls back to white, so an untextured draw shows its plain color. The sampler
// overrides the texture's own filter and wrap settings.
void GlResources::Bind(unsigned texture, SamplerKind sampler) const {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white);
    glBindSampler(0, samplers[int(sampler)]);
}

// Erasing yields the next entry, so the iterator advances only when nothing was removed. GlMesh
// pointers to dropped entries must not be used afterwards.
void GlResources::Collect() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
