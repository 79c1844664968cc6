/*
 * Plugs a GL renderer and an OpenAL back end into the engine's render and audio systems, with a
 * hook in each of two frame phases. Connect first undoes any earlier wiring, so it can be called
 * again. The audio hook and the UI sink capture this object, so Disconnect, which the destructor
 * also runs, removes them before it frees the sound.
 */
#include "desktop/shared/back_end_wiring.h"

#include <string>

#include "desktop/audio/openal_backend.h"
#include "desktop/gl/gl_renderer.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_backend.h"
#include "platform/ui/ui_sound_player.h"

namespace desktop {

BackEndWiring::BackEndWiring() = default;
BackEndWiring::~BackEndWiring() {
    Disconnect();
}

void BackEndWiring::Connect(engine::Engine& engine, GlRenderer& gl, bool audio,
                            std::function<void()> onRender) {
    Disconnect();
    if (audio) {
        sound = std::make_unique<OpenAlBackend>();
        std::string why;
        if (sound->Open(&why)) {
            engine::AudioSystem::SetBackend(sound.get());
        } else {
            engine::Log::Info("No sound: " + why + "; the game runs silent");
            // A null sound stands for silence: the steps below and audio() go by it.
            sound.reset();
        }
    }
    SetRenderer(&gl);
    renderHook = engine.AddPhaseHook(engine::FramePhase::Render, std::move(onRender));
    audioHook = engine.AddPhaseHook(engine::FramePhase::EndOfFrame, [this] {
        if (sound) sound->Update();
    });
    if (sound) {
        uiVoice = sound->CreateVoice();
        engine::UiSoundPlayer::Instance()->SetSink(
            [this](const std::shared_ptr<engine::AudioClip>& clip, float volume) {
                if (sound) sound->PlayOneShot(uiVoice, clip, volume);
            });
    }
}

void BackEndWiring::SetRenderer(GlRenderer* gl) {
    // Cleared only while the engine still holds our renderer, so a back end set elsewhere since
    // then stays.
    if (renderer && engine::RenderSystem::backend() == renderer) engine::RenderSystem::SetBackend(nullptr);
    renderer = gl;
    if (renderer) engine::RenderSystem::SetBackend(renderer);
}

void BackEndWiring::Disconnect() {
    renderHook.Disconnect();  // the engine's hooks go first
    audioHook.Disconnect();
    SetRenderer(nullptr);
    if (sound) {
        if (&engine::AudioSystem::backend() == sound.get()) engine::AudioSystem::SetBackend(nullptr);
        engine::UiSoundPlayer::Instance()->SetSink(nullptr);
    }
    // Freed only now that neither the audio system nor the sink refers to it.
    sound.reset();
    uiVoice = 0;
}

}  // namespace desktop
