#include "desktop/sdl_window.h"

#include <SDL2/SDL.h>

namespace desktop {
namespace {

// Hands SDL's reason for `what` to the caller; false, for the caller to return.
bool SdlFailure(std::string* why, const std::string& what) {
    if (why) *why = what + ": " + SDL_GetError();
    return false;
}

}  // namespace

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::StartVideo(std::string* why) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool displayNamed = (x && *x) || (wayland && *wayland);
    // A display server under load now and then turns a connection away; a second try gets in.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt > 0) SDL_Delay(50);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            SdlFailure(why, "SDL video");
            continue;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string name = driver ? driver : "";
        // Without a display SDL falls back to drawing nowhere; a player would see nothing.
        if ((name != "offscreen" && name != "dummy") || (asked && name == asked)) {
#if defined(__SANITIZE_ADDRESS__)
            // Mesa's software driver leaks a little each time it is unloaded, with frames in code
            // that is gone by then; under the leak checker keep video and GL loaded for good.
            static const bool held =
                SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
            (void)held;
#endif
            return true;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (why) *why = "neither DISPLAY nor WAYLAND_DISPLAY reaches a display";
        if (!displayNamed) return false;
    }
    return false;
}

bool SdlWindow::Open(const WindowSettings& settings, std::string* why) {
    if (window) return true;
    if (settings.width < 1 || settings.height < 1) {
        if (why) *why = "window size must be at least 1 x 1";
        return false;
    }
    if (!StartVideo(why)) return false;
    ownsVideo = true;

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              settings.width, settings.height, flags);
    if (!window) {
        SdlFailure(why, "cannot open a window");
        Close();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SdlFailure(why, "no OpenGL 3.3 core context");
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
    // Adaptive vsync first (late frames tear rather than halve the rate), then plain vsync.
    vsync = settings.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    RefreshSize();
    return true;
}

void SdlWindow::Close() {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo = false;
    fullscreen = false;
}

void SdlWindow::ToggleFullscreen() {
    if (!window) return;
    // Desktop full screen keeps the display mode, so the switch is quick and the size is the display's.
    Uint32 mode = fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window, mode) == 0) fullscreen = !fullscreen;
    RefreshSize();
}

void SdlWindow::Resize(int width, int height) {
    if (!window || width < 1 || height < 1) return;
    SDL_SetWindowSize(window, width, height);
    RefreshSize();
}

void SdlWindow::RefreshSize() {
    if (!window) return;
    SDL_GetWindowSize(window, &pointW, &pointH);
    SDL_GL_GetDrawableSize(window, &pixelW, &pixelH);
    if (pixelW < 1) pixelW = pointW;
    if (pixelH < 1) pixelH = pointH;
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    if (!window || SDL_GetWindowDisplayMode(window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

float SdlWindow::dpi() const {
    float ddpi = 0;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) ddpi = 96.f;
    return ddpi * pixelScaleX();
}

void SdlWindow::Swap() {
    if (window) SDL_GL_SwapWindow(window);
}

unsigned SdlWindow::windowId() const {
    return window ? SDL_GetWindowID(window) : 0;
}

}  // namespace desktop
