// BackEndWiring: what the desktop and the browser runtime plug into the engine alike, in one
// place: the GL renderer as the render back end with the engine's render hook, the OpenAL audio
// (or silence when it cannot open) with its per-frame update, and the UI sound player's sink on
// a voice of its own. Disconnect takes all of it out again in the opposite order; it is safe at
// any point, also before Connect and twice.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/connection.h"

namespace engine {
class Engine;
}

namespace desktop {

class GlRenderer;
class OpenAlBackend;

class BackEndWiring {
  public:
    BackEndWiring();
    ~BackEndWiring();
    BackEndWiring(const BackEndWiring&) = delete;
    BackEndWiring& operator=(const BackEndWiring&) = delete;

    // Opens the audio when `audio` is set (a device that will not open is logged and the game
    // runs silent), then plugs the renderer and the audio into `engine`: `onRender` runs in the
    // render phase.
    void Connect(engine::Engine& engine, GlRenderer& gl, bool audio, std::function<void()> onRender);
    void Disconnect();
    // Hands rendering to another renderer (one made again for a new context), or to none.
    void SetRenderer(GlRenderer* gl);

    // None when the game runs silent.
    OpenAlBackend* audio() const { return sound.get(); }

  private:
    GlRenderer* renderer = nullptr;
    std::unique_ptr<OpenAlBackend> sound;
    uint32_t uiVoice = 0;  // plays the UI sound player's one-shots
    engine::Connection renderHook, audioHook;
};

}  // namespace desktop
