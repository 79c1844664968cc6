/*
 * Joins the window, renderer, fonts, input and inspector to an engine it points to but does not
 * own. Init builds the parts in order of need and hooks OnRender into the engine, so Frame only
 * calls RunFrame and the drawing comes back through that hook before the swap. HandleEvent sets
 * the quit and pause flags and the input mark that callers poll between frames. A capture asked
 * for in Frame reaches OnRender through wantCapture, and its pixels wait in capturePixels for
 * WriteCapture. While eng is null, frames and events do nothing.
 */
#include "desktop/desktop_runtime.h"

#include <SDL2/SDL.h>

#include "desktop/audio/openal_backend.h"
#include "desktop/devtools/devtools_overlay.h"
#include "desktop/frame_look.h"
#include "desktop/gl/gl_renderer.h"
#include "desktop/png_writer.h"
#include "desktop/text/font_set.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/clipboard.h"
#include "platform/input/input_feed.h"
#include "platform/render/render_backend.h"

namespace desktop {

DesktopRuntime::DesktopRuntime() = default;
DesktopRuntime::~DesktopRuntime() {
    Shutdown();
}

bool DesktopRuntime::Init(engine::Engine& engine, const DesktopOptions& options, std::string* why) {
    Shutdown();
    opts = options;
    // A failure on the way unwinds through Shutdown, which takes down what stands.
    fonts = std::make_unique<FontSet>();
    WindowSettings ws;
    ws.title = options.title;
    ws.width = options.width;
    ws.height = options.height;
    ws.vsync = options.vsync && options.screenshotPath.empty();
    gl = std::make_unique<GlRenderer>();
    // The order matters: the renderer checks and uses the GL context that the opened window
    // brings, and it keeps a pointer to the fonts. The first failure skips the rest and leaves its
    // reason in why.
    if (!fonts->Load(options.fontPath, why) || !win.Open(ws, why) || !gl->Init(fonts.get(), why)) {
        Shutdown();
        return false;
    }
    engine::Log::Info("Window open: " + gl->Describe());
    overlay = std::make_unique<InspectorOverlay>();
    std::string overlayWhy;
    if (overlay->Init(win.handle(), engine, options.inspectorCoins, &overlayWhy)) {
        overlay->SetShown(options.inspectorShown);
        overlay->SelectWhenFound(options.inspectorSelect);
    } else {
        engine::Log::Info("No inspector: " + overlayWhy);
        overlay.reset();
    }

    // Set only once nothing can fail the start any more, so a Shutdown after a failed start leaves
    // the clipboard back end alone.
    eng = &engine;
    quit = isPaused = isMinimized = false;
    sawInput = lookKnown = false;
    frameChanged = true;
    wiring.Connect(engine, *gl, options.audio, [this] { OnRender(); });
    engine::Clipboard::SetBackend(
        [] {
            char* text = SDL_GetClipboardText();
            std::string s = text ? text : "";
            SDL_free(text);
            return s;
        },
        [](const std::string& s) { SDL_SetClipboardText(s.c_str()); });
    ApplyWindowSize();
    return true;
}

// Init and the destructor both call this, so the pointer tests let it run on a runtime that is
// half built or already down. The renderer deletes its GL objects, so it goes before the window,
// and the fonts it points to go after it.
void DesktopRuntime::Shutdown() {
    wiring.Disconnect();  // the engine's hooks and back ends go first
    if (eng) engine::Clipboard::ResetBackend();
    if (overlay) overlay->Shutdown();  // while its GL context is still there
    overlay.reset();
    if (gl) gl->Shutdown();
    gl.reset();
    win.Close();
    fonts.reset();
    eng = nullptr;
}

ViewMetrics DesktopRuntime::view() const {
    return ViewMetrics{win.pointWidth(), win.pointHeight(), win.pixelWidth(), win.pixelHeight()};
}

void DesktopRuntime::ApplyWindowSize() {
    win.RefreshSize();
    if (win.pixelWidth() < 1 || win.pixelHeight() < 1) return;  // minimized to nothing: keep the last size
    engine::InputFeed::SetScreen(win.pixelWidth(), win.pixelHeight(), win.dpi());
    if (gl) gl->SetViewport(win.pixelWidth(), win.pixelHeight());
}

void DesktopRuntime::SetPaused(bool p) {
    // Minimizing can bring both a focus loss and a minimize event; the second finds isPaused set,
    // and the engine is paused once.
    if (!eng || p == isPaused) return;
    isPaused = p;
    if (p) input.CancelTouches();  // fingers lifted while away are never reported
    eng->Pause(p);
}

void DesktopRuntime::HandleEvent(const SDL_Event& e) {
    if (!eng) return;
    // Keyboard, mouse, joystick, controller, touch and gesture events sit in one block of
    // SDL's event numbers; audio devices and the clipboard come after it and are no player's.
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_QUIT ||
        (e.type >= SDL_KEYDOWN && e.type < SDL_CLIPBOARDUPDATE))
        sawInput = true;
    if (overlay && overlay->HandleEvent(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            // SDL follows the close of the last window with SDL_QUIT, so one click can arrive as
            // two events; the flag lets eng->Quit run once.
            if (!quit) {
                quit = true;
                eng->Quit();
            }
            return;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != win.windowId()) return;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    ApplyWindowSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    isMinimized = true;
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    isMinimized = false;
                    SetPaused(false);
                    ApplyWindowSize();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    if (!quit) {
                        quit = true;
                        eng->Quit();
                    }
                    break;
                default:
                    break;
            }
            return;
        case SDL_KEYDOWN:
            // A held key sends repeats, which would flip the window back and forth. The key press
            // still goes on to input.Handle below.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                win.ToggleFullscreen();
                ApplyWindowSize();
            }
            break;
        default:
            break;
    }
    input.Handle(e, view());
}

bool DesktopRuntime::ProcessEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    return !quit;
}

bool DesktopRuntime::TakeInput() {
    const bool any = sawInput;
    sawInput = false;
    return any;
}

void DesktopRuntime::OnRender() {
    if (!gl || !eng) return;
    engine::RenderSystem::RenderNow(eng->scene());
    // Taken after RenderNow, once the frame's lists are filled. The inspector is in neither list,
    // so the next line asks for it separately.
    const uint64_t look = FrameLook(engine::RenderSystem::lastFrame(), gl->uiDrawn());
    frameChanged = !lookKnown || look != lastLook || (overlay && overlay->shown());
    lookKnown = true;
    lastLook = look;
    if (overlay) overlay->Draw();
    // Time is the frame's own time here, so a capture "at S" takes exactly the first frame at S.
    // A game that stopped its clock (time scale 0) would never get there: ten seconds of real
    // frames later the capture is taken anyway.
    const bool due = captureAt >= 0 && (engine::Time::Reached(captureAt) ||
                                        double(engine::Time::unscaledTime()) >= captureAt + 10.0);
    // With captureAt at 5, a running clock captures on the first frame at 5 or later, a stopped
    // one once unscaled time reaches 15.
    if (wantCapture || due) {
        if (!gl->ReadPixels(capturePixels, captureW, captureH)) capturePixels.clear();
        wantCapture = false;
        // A failed read keeps the time set, so the next frame tries again.
        if (due && !capturePixels.empty()) captureAt = -1;
    }
}

double DesktopRuntime::Frame(double step, bool capture) {
    if (!eng || !gl) return 0;
    wantCapture = capture;
    // Emptied first, so a failed capture can't pass for an older frame. A frame without capture
    // keeps the old pixels, and with them a timed capture.
    if (capture) capturePixels.clear();
    const Uint64 start = SDL_GetPerformanceCounter();
    eng->RunFrame(step);
    const double cpu = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    wantCapture = false;
    // Comes after the read in OnRender, which takes the back buffer: its content is undefined once
    // swapped.
    win.Swap();
    return cpu;
}

bool DesktopRuntime::WriteCapture(const std::string& path, std::string* why) const {
    if (capturePixels.empty()) {
        if (why) *why = "no frame was captured";
        return false;
    }
    return WritePng(path, captureW, captureH, capturePixels, why);
}

}  // namespace desktop
