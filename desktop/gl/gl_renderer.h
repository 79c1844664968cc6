// GlRenderer: the OpenGL 3.3 core back end of the render model. The frame loop's render
// phase hands it each frame's render list (engine::RenderSystem); it clears the window, draws
// the 3D view (backdrop, material batches, particles and world text) and then the UI draw
// list on top, and counts its draw calls. It also reads the finished frame back for
// screenshots. The only files with GL calls are this folder's. Owns every GL object it makes;
// the window's GL context must be current from Init to Shutdown.
#pragma once
#include <string>
#include <vector>

#include "desktop/gl/gl_effects_pass.h"
#include "desktop/gl/gl_program.h"
#include "desktop/gl/gl_resources.h"
#include "desktop/gl/gl_scene_pass.h"
#include "desktop/gl/gl_sprite_batch.h"
#include "desktop/gl/gl_ui_pass.h"
#include "platform/render/render_backend.h"
#include "platform/ui/ui_draw_list.h"

namespace desktop {

class FontSet;

class GlRenderer : public engine::IRenderBackend {
  public:
    GlRenderer() = default;
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False with the reason when the context is below 3.3 or a shader does not build. fonts may
    // be none (text is then not drawn) and must outlive the renderer.
    bool Init(const FontSet* fonts, std::string* why);
    void Shutdown();
    bool ready() const { return initialized; }

    // The drawable size in pixels the next frames cover.
    void SetViewport(int width, int height);
    void Draw(const engine::RenderFrame& frame) override;

    // Draw calls of the last frame drawn.
    int drawCalls() const { return lastDrawCalls; }
    // The last drawn frame as RGBA, bottom row first, alpha forced opaque; false before any frame.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // "renderer name, GL version" for the log.
    std::string Describe() const;

  private:
    const FontSet* fontSet = nullptr;
    GlResources resources;
    GlProgram sprite;
    GlSpriteBatch batch;
    GlScenePass scene;
    GlEffectsPass effects;
    GlUiPass ui;
    std::vector<engine::UiDrawItem> uiItems;
    int viewW = 1, viewH = 1;
    int lastDrawCalls = 0;
    long long frames = 0;
    bool initialized = false;
};

}  // namespace desktop
