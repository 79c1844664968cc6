// IRenderBackend: what the desktop runtime implements to put a frame on screen. RenderSystem
// connects it to the frame loop: Install adds a Render-phase hook that builds the frame of
// Camera::main() (into storage reused every frame) and hands it to the back end. Headless runs
// install no back end and build nothing. The back end is not owned here; whoever sets it clears
// it (SetBackend(nullptr)) before destroying it.
#pragma once
#include "platform/core/engine.h"
#include "platform/render/render_list.h"

namespace engine {

class IRenderBackend {
  public:
    virtual ~IRenderBackend() = default;
    // Draws one camera's frame; called on the main thread in the Render phase.
    virtual void Draw(const RenderFrame& frame) = 0;
};

class RenderSystem {
  public:
    static void SetBackend(IRenderBackend* backend);
    static IRenderBackend* backend();
    // Adds the Render-phase hook to `engine` (once; the engine holds it).
    static void Install(Engine& engine);
    // Builds the main camera's frame of `scene` and draws it if a back end is set.
    static void RenderNow(const Scene& scene);
    static const RenderFrame& lastFrame();
};

}  // namespace engine
