/*
 * One back-end pointer and one frame serve the whole process, so the reference from lastFrame
 * shows new contents after each RenderNow.
 */
#include "platform/render/render_backend.h"

namespace engine {

namespace {
IRenderBackend* current = nullptr;
RenderFrame& Frame() {
    static RenderFrame frame;
    return frame;
}
}  // namespace

void RenderSystem::SetBackend(IRenderBackend* backend) {
    current = backend;
}
IRenderBackend* RenderSystem::backend() {
    return current;
}
const RenderFrame& RenderSystem::lastFrame() {
    return Frame();
}

void RenderSystem::RenderNow(const Scene& scene) {
    BuildRenderFrame(scene, Camera::main(), Frame());
    if (current) current->Draw(Frame());
}

void RenderSystem::Install(Engine& engine) {
    Engine* e = &engine;  // the engine holds the hook, so it outlives it
    engine.InstallService("RenderSystem", FramePhase::Render, [e] {
        // Tested every frame, so a back end may be set after Install; calling RenderNow directly
        // builds the frame even without one.
        if (current) RenderNow(e->scene());
    });
}

}  // namespace engine
