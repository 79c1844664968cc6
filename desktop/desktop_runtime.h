// DesktopRuntime: the thin back end behind RunDesktop, in the usual four steps: Init (window,
// GL renderer, fonts, audio, clipboard, screen size, the engine's render hook), ProcessEvents
// (SDL's queue: window events to screen size, pause, resume and quit; device events to the
// input feed), Frame (one engine frame, drawn in its render phase, then the buffer swap) and
// Shutdown (everything unplugged from the engine again, in reverse). Tests drive it frame by
// frame; RunDesktop loops over it. With a sound device, the UI sound player's one-shots play
// on a voice of their own.
//
// Window events: a size change updates Screen (so cameras and canvases follow) and the
// viewport; focus loss or minimizing calls engine.Pause(true) once, focus or restoring
// Pause(false); closing calls engine.Quit() (its commit hooks save the store). F11 toggles
// full screen, F1 the inspector overlay, which keeps the mouse and keyboard events it uses from
// the game. The engine is not owned and must outlive Shutdown.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/desktop_app.h"
#include "desktop/frame_stats.h"
#include "desktop/sdl_input.h"
#include "desktop/sdl_window.h"
#include "desktop/shared/back_end_wiring.h"
#include "platform/core/connection.h"

union SDL_Event;

namespace desktop {

class FontSet;
class GlRenderer;
class InspectorOverlay;
class OpenAlBackend;

class DesktopRuntime {
  public:
    DesktopRuntime();
    ~DesktopRuntime();
    DesktopRuntime(const DesktopRuntime&) = delete;
    DesktopRuntime& operator=(const DesktopRuntime&) = delete;

    // False with the reason in `why` (and nothing left plugged in) when a part cannot start.
    bool Init(engine::Engine& engine, const DesktopOptions& options, std::string* why);
    void Shutdown();

    // Feeds every queued SDL event; false once the window was closed (the quit hooks ran).
    bool ProcessEvents();
    // Handles one event (ProcessEvents calls it for each).
    void HandleEvent(const SDL_Event& event);
    // One engine frame of `step` seconds, drawn and shown. With capture set, the frame is also
    // read back (see captured()). Returns the seconds the frame's logic and draw submission
    // took, without the buffer swap.
    double Frame(double step, bool capture = false);
    // Reads back the first frame drawn at game time >= t (none yet: captured() stays empty).
    void CaptureAt(double t) { captureAt = t; }

    // Whether the player did anything (keys, pointer, touch, window events) since the last call.
    bool TakeInput();
    // Whether the last frame drawn looked different from the one before beyond the idle loops
    // (see FrameLook); true for the first frame and while the inspector is shown.
    bool lastFrameChanged() const { return frameChanged; }

    bool quitRequested() const { return quit; }
    bool paused() const { return isPaused; }
    bool minimized() const { return isMinimized; }
    // The frame read back by the last Frame(step, true): RGBA, bottom row first.
    const std::vector<uint8_t>& captured() const { return capturePixels; }
    int capturedWidth() const { return captureW; }
    int capturedHeight() const { return captureH; }
    // Writes the captured frame as PNG; false with the reason.
    bool WriteCapture(const std::string& path, std::string* why) const;

    SdlWindow& window() { return win; }
    // The OpenAL back end in use; none when the game runs silent.
    OpenAlBackend* audioBackend() { return wiring.audio(); }
    GlRenderer& renderer() { return *gl; }
    FrameStats& stats() { return frameStats; }
    // The F1 overlay; none when ImGui could not start (the game runs without it).
    InspectorOverlay* inspector() { return overlay.get(); }
    ViewMetrics view() const;
    // Re-reads the window size and hands it to Screen and the renderer.
    void ApplyWindowSize();

  private:
    void OnRender();
    void SetPaused(bool p);

    engine::Engine* eng = nullptr;
    DesktopOptions opts;
    SdlWindow win;
    SdlInput input;
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<GlRenderer> gl;
    std::unique_ptr<InspectorOverlay> overlay;
    BackEndWiring wiring;  // undone in Shutdown: the engine's hooks go with us
    FrameStats frameStats;
    bool quit = false;
    bool isPaused = false;
    bool isMinimized = false;
    bool wantCapture = false;
    bool sawInput = false;
    bool frameChanged = true;
    bool lookKnown = false;
    uint64_t lastLook = 0;
    double captureAt = -1;  // below 0: no timed capture
    std::vector<uint8_t> capturePixels;
    int captureW = 0, captureH = 0;
};

}  // namespace desktop
