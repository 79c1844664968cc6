// GlSpriteBatch: gathers textured, colored triangles (UI images and text, particles, world
// text) and draws them with as few calls as it can: one draw per run of triangles that share a
// texture, sampler and clip rectangle, in the order they were added. All runs of a pass go to
// the GPU in one buffer upload at End, so a pass costs one upload however often the texture
// changes. Owns its vertex array and buffer; GL context current while alive.
#pragma once
#include <vector>

#include "desktop/gl/gl_resources.h"
#include "platform/core/math.h"
#include "platform/core/rect.h"

namespace desktop {

class GlProgram;

struct SpriteVertex {
    engine::Vec3 position;
    engine::Vec2 uv;
    engine::Vec4 color;
};

class GlSpriteBatch {
  public:
    GlSpriteBatch() = default;
    ~GlSpriteBatch();
    GlSpriteBatch(const GlSpriteBatch&) = delete;
    GlSpriteBatch& operator=(const GlSpriteBatch&) = delete;

    void Init();
    void Release();

    // Starts a pass drawn with `program` (the sprite program) and this transform.
    void Begin(GlProgram& program, GlResources& resources, const engine::Mat4& viewProjection,
               int* drawCalls);
    // Later triangles use this texture; a change ends the run before.
    void SetTexture(unsigned texture, SamplerKind sampler);
    // Later triangles are cut to this screen rectangle (pixels, origin bottom left); a change
    // ends the run before.
    void SetClip(bool clipped, const engine::Rect& clip);
    // Corners in order around the quad (bottom left, top left, top right, bottom right).
    void Quad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c, const SpriteVertex& d);
    void Triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c);
    // Ends the current run.
    void Flush();
    // Uploads the pass's triangles, draws every run in order, and turns clipping off.
    void End();

  private:
    struct Run {
        unsigned texture;
        SamplerKind sampler;
        bool clipped;
        engine::Rect clip;
        size_t first, count;
    };

    std::vector<SpriteVertex> vertices;
    std::vector<Run> runs;
    size_t runStart = 0;  // first vertex of the run being gathered
    unsigned vao = 0, vbo = 0;
    size_t capacity = 0;  // vertices the buffer holds
    GlResources* res = nullptr;
    int* calls = nullptr;
    unsigned texture = 0;
    SamplerKind sampler = SamplerKind::Clamp;
    bool clipped = false;
    engine::Rect clip;
};

}  // namespace desktop
