// SdlWindow: the game's one window and its OpenGL 3.3 core context. Opens SDL's video
// subsystem, creates a resizable, high-DPI aware window (portrait 540 x 960 by default) and
// makes its context current with vsync on. Sizes come in two units: the window's size in
// points (what SDL's mouse events use) and the drawable size in pixels (what GL draws and
// what the engine's Screen reports); pixelScale() converts the first into the second.
// Owns the SDL window and context; closes both, and SDL's video, on destruction.
#pragma once
#include <string>

struct SDL_Window;

namespace desktop {

struct WindowSettings {
    std::string title = "Tinttown";
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool hidden = false;  // never shown (off-screen rendering in tests)
};

class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False with the reason in `why` when no display, window or GL 3.3 core context is had.
    // SDL's stand-in drivers (offscreen, dummy) count as no display unless SDL_VIDEODRIVER
    // asks for them by name.
    bool Open(const WindowSettings& settings, std::string* why);
    // Starts SDL's video on a real display (one reference of SDL's video subsystem, to be
    // dropped with SDL_QuitSubSystem); false with the reason in `why`.
    static bool StartVideo(std::string* why);
    void Close();
    bool isOpen() const { return window != nullptr; }

    void ToggleFullscreen();
    bool isFullscreen() const { return fullscreen; }
    // Asks for a new window size in points (tests turn the window to landscape this way).
    void Resize(int width, int height);

    // Reads the current sizes back from SDL; call after a size event.
    void RefreshSize();
    int pixelWidth() const { return pixelW; }
    int pixelHeight() const { return pixelH; }
    int pointWidth() const { return pointW; }
    int pointHeight() const { return pointH; }
    // Drawable pixels per window point along x and y (2 on a retina display).
    float pixelScaleX() const { return pointW > 0 ? float(pixelW) / float(pointW) : 1.f; }
    float pixelScaleY() const { return pointH > 0 ? float(pixelH) / float(pointH) : 1.f; }
    // Dots per inch of the window's display, 96 when SDL cannot tell.
    float dpi() const;
    // The refresh rate of the window's display in Hz; 0 when SDL cannot tell.
    int refreshRate() const;
    // Whether the swap waits for the display's refresh.
    bool vsyncOn() const { return vsync; }

    void Swap();
    SDL_Window* handle() const { return window; }
    unsigned windowId() const;

  private:
    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    bool ownsVideo = false;
    bool fullscreen = false;
    bool vsync = false;
    int pixelW = 0, pixelH = 0, pointW = 0, pointH = 0;
};

}  // namespace desktop
