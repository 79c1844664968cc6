// GlRenderer: the OpenGL 3.3 core back end of the render model. The frame loop's render
// phase hands it each frame's render list (engine::RenderSystem); it clears the window, draws
// the 3D view (backdrop, material batches, particles and world text) and then the UI draw
// list on top, counts its draw calls and times each frame on the GPU. It also reads the
// finished frame back for screenshots. The only files with GL calls are this folder's. Owns
// every GL object it makes; the window's GL context must be current from Init to Shutdown.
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

    // The UI items of the last frame drawn (checked handles: safe to read, possibly gone).
    const std::vector<engine::UiDrawItem>& uiDrawn() const { return uiItems; }
    // Draw calls of the last frame drawn.
    int drawCalls() const { return lastDrawCalls; }
    // The GPU's own time for the latest frame whose timer query has come back, in milliseconds
    // (GL_TIME_ELAPSED around the whole frame, read a few frames late so the CPU never waits
    // for it); below 0 before the first one. gpuSamples() counts the results so far.
    double gpuMs() const { return lastGpuMs; }
    long long gpuSamples() const { return gpuResults; }
    // The last drawn frame as RGBA, bottom row first, alpha forced opaque; false before any frame.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // "renderer name, GL version" for the log.
    std::string Describe() const;

  private:
    void CollectGpuTimes();
    void HideUnderOpaqueUi();

    static constexpr int kTimerQueries = 4;  // frames the GPU may lag before one goes untimed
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
    unsigned timers[kTimerQueries] = {};
    int timerNext = 0;     // the query the next frame uses
    int timerPending = 0;  // issued and not read back, the oldest at timerNext - timerPending
    double lastGpuMs = -1;
    long long gpuResults = 0;
    bool initialized = false;
};

}  // namespace desktop
