// GlEffectsPass: the blended things of the 3D view drawn after the meshes: particle bursts as
// camera-facing soft discs, and world text labels (TextMesh) laid out with the regular font in
// the object's x-y plane, one line `size` world units tall, facing the object's -z. Both test
// depth against the scene but write none, so they never hide each other's edges.
#pragma once
#include <vector>

#include "desktop/gl/gl_sprite_batch.h"
#include "desktop/text/text_layout.h"
#include "platform/render/render_list.h"

namespace desktop {

class FontAtlas;
class GlProgram;

class GlEffectsPass {
  public:
    // The size step world text is baked at (pixels per em); labels are scaled from it.
    static constexpr float kWorldTextBake = 64.f;

    void Draw(const engine::RenderFrame& frame, GlProgram& spriteProgram, GlSpriteBatch& batch,
              GlResources& resources, FontAtlas* font, int* drawCalls);

  private:
    void AddParticles(const engine::RenderFrame& frame, GlSpriteBatch& batch, GlResources& resources);
    void AddTexts(const engine::RenderFrame& frame, GlSpriteBatch& batch, GlResources& resources,
                  FontAtlas& font);

    std::vector<TextQuad> quads;  // reused between labels
};

}  // namespace desktop
