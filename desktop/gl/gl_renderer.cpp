#include "desktop/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "desktop/gl/gl_api.h"
#include "desktop/gl/gl_shaders.h"
#include "desktop/text/font_set.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"

namespace desktop {

GlRenderer::~GlRenderer() {
    Shutdown();
}

bool GlRenderer::Init(const FontSet* fonts, std::string* why) {
    if (initialized) return true;
    if (!GlContextSuitable()) {
        if (why) *why = std::string(kGlNeeded) + " is needed, this context offers " + Describe();
        return false;
    }
    // Shader builds, which can fail, come before the shared textures, batch and queries are made.
    if (!sprite.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, why)) return false;
    if (!scene.Init(why)) {
        sprite.Release();
        return false;
    }
    resources.Init();
    batch.Init();
    glGenQueries(kTimerQueries, timers);
    timerNext = timerPending = 0;
    lastGpuMs = -1;
    gpuResults = 0;
    fontSet = fonts;
    initialized = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (!initialized) return;
    batch.Release();
    glDeleteQueries(kTimerQueries, timers);
    for (unsigned& t : timers) t = 0;
    timerPending = 0;
    scene.Release();
    sprite.Release();
    resources.Release();
    initialized = false;
}

void GlRenderer::SetViewport(int width, int height) {
    // At least 1 by 1, so a minimised window's 0 by 0 cannot reach the passes or ReadPixels.
    viewW = width > 0 ? width : 1;
    viewH = height > 0 ? height : 1;
}

void GlRenderer::Draw(const engine::RenderFrame& frame) {
    if (!initialized) return;
#if TINTTOWN_GL_ES
    // WebGL 2 has no timer queries of its own (only an extension browsers often leave out).
    [[maybe_unused]] const bool timed = false;
#else
    CollectGpuTimes();
    const bool timed = timerPending < kTimerQueries;
    if (timed) glBeginQuery(GL_TIME_ELAPSED, timers[timerNext]);
#endif
    int calls = 0;
    glViewport(0, 0, viewW, viewH);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const engine::Color bg = frame.hasCamera ? frame.background : engine::kBlack;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    uiItems.clear();
    engine::CollectUiDrawList(uiItems);
    if (frame.hasCamera) HideUnderOpaqueUi();
    scene.Draw(frame, resources, &calls);
    effects.Draw(frame, sprite, batch, resources, fontSet ? fontSet->regular() : nullptr, &calls);
    ui.Draw(uiItems, viewW, viewH, sprite, batch, resources, fontSet, &calls);
#if !TINTTOWN_GL_ES
    if (timed) {
        glEndQuery(GL_TIME_ELAPSED);
        timerNext = (timerNext + 1) % kTimerQueries;
        ++timerPending;
    }
#endif

    lastDrawCalls = calls;
    // Now and then, free the GPU copies of meshes and textures nobody holds any more.
    if (++frames % 300 == 0) resources.Collect();
}

void GlRenderer::HideUnderOpaqueUi() {
    // The UI is drawn over the 3D view, so where a solid panel will cover it the 3D view need
    // not be shaded: the depth there is set to the nearest value, and every mesh, the sky and
    // the particles fail the depth test before their fragments run. Only plain, fully opaque,
    // unrotated rectangles count; anything textured, filled part way or see-through is left out.
    bool any = false;
    for (const engine::UiDrawItem& item : uiItems) {
        const auto* image = dynamic_cast<const engine::Image*>(item.graphic.get());
        if (!image || item.color.a < 1.f || (image->sprite && image->sprite->texture())) continue;
        if (image->type == engine::ImageType::Filled && image->fillAmount() < 1.f) continue;
        const auto& c = item.corners;  // bottom left, top left, top right, bottom right
        if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[3].y || c[1].y != c[2].y) continue;
        engine::Rect r = item.screenRect;
        if (item.clipped)
            r = engine::Rect::MinMax(
                engine::Vec2(std::max(r.x, item.clipRect.x), std::max(r.y, item.clipRect.y)),
                engine::Vec2(std::min(r.xMax(), item.clipRect.xMax()),
                             std::min(r.yMax(), item.clipRect.yMax())));
        // Whole pixels strictly inside the rectangle, so no edge pixel loses its 3D view.
        const int x0 = int(std::ceil(r.x)), y0 = int(std::ceil(r.y));
        const int x1 = int(std::floor(r.xMax())), y1 = int(std::floor(r.yMax()));
        if (x1 <= x0 || y1 <= y0) continue;
        if (!any) {
            any = true;
            glEnable(GL_SCISSOR_TEST);
            glClearDepth(0.0);
        }
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (!any) return;
    glDisable(GL_SCISSOR_TEST);
    glClearDepth(1.0);
}

void GlRenderer::CollectGpuTimes() {
#if !TINTTOWN_GL_ES
    while (timerPending > 0) {
        // Oldest outstanding query: with timerNext 1 and 3 pending, (1 - 3 + 4) % 4 = 2, followed
        // by 3 and 0. Adding the ring size keeps the index from going negative.
        const unsigned q = timers[(timerNext - timerPending + kTimerQueries) % kTimerQueries];
        GLint ready = 0;
        glGetQueryObjectiv(q, GL_QUERY_RESULT_AVAILABLE, &ready);
        if (!ready) return;  // later ones are not ready either
        GLuint64 ns = 0;
        glGetQueryObjectui64v(q, GL_QUERY_RESULT, &ns);
        lastGpuMs = double(ns) * 1e-6;
        ++gpuResults;
        --timerPending;
    }
#endif
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!initialized || frames == 0) return false;
    width = viewW;
    height = viewH;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    while (glGetError() != GL_NO_ERROR) {
    }  // earlier errors are not this read's
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The read has to happen before the window swaps its buffers; afterwards the back buffer's
    // content is undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

std::string GlRenderer::Describe() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "unknown renderer") + ", OpenGL " + (version ? version : "?");
}

}  // namespace desktop
