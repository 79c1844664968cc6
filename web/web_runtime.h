// WebRuntime: the browser back end, the desktop runtime's counterpart in the same four steps:
// Init (a WebGL 2 context on the page's canvas, the shared GL renderer and fonts, OpenAL audio
// on Web Audio, the canvas's input, the page's visibility), then one Frame per animation frame
// (one engine frame drawn in its render phase), and Shutdown. The canvas fills the viewport in
// portrait (a 9:16 box when the viewport is wider) at the device's pixel ratio up to a cap (2 by
// default; ?pixelRatio=N on the page sets another), and the page's safe-area insets become the
// screen's safe area. Init sets both, so a scene created after it fits its UI to them.
// Antialiasing is picked by the frame time: the canvas starts multisampled, and when the median
// of the frames after the start (WatchFrameTime) takes longer than 25 ms (under 40 a second) the
// canvas is made again without it, once (?antialias=0 or 1 on the page decides instead).
//
// A hidden page is the phone's background: Pause(true) (pause hooks store the quit time, the
// store commits) and the data dir is copied to IndexedDB at once; the browser runs no frames
// until it is shown again, which resumes. Leaving the page does the same. The engine is not
// owned and must outlive the runtime.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/shared/back_end_wiring.h"
#include "web/browser_storage.h"
#include "web/web_input.h"

namespace engine {
class Engine;
}

namespace desktop {
class FontSet;
class GlRenderer;
}  // namespace desktop

namespace web {

// Multisampling: on, off, or on until the frames show it costs too much (Auto).
enum class Antialias { Auto, On, Off };

struct WebOptions {
    const char* canvas = "#canvas";
    double maxStep = 0.1;        // the longest real-time step one frame takes
    double maxPixelRatio = 2.0;  // drawing-buffer pixels per CSS pixel at most
    Antialias antialias = Antialias::Auto;
    bool audio = true;               // false: the silent back end
    std::function<void()> perFrame;  // before each engine frame (may be empty)
};

class WebRuntime {
  public:
    WebRuntime();
    ~WebRuntime();
    WebRuntime(const WebRuntime&) = delete;
    WebRuntime& operator=(const WebRuntime&) = delete;

    // False with the reason when WebGL 2 or the fonts are missing (nothing left plugged in).
    bool Init(engine::Engine& engine, const WebOptions& options, std::string* why);
    void Shutdown();
    // One engine frame of `step` seconds, drawn.
    void Frame(double step);
    // Runs Frame on every animation frame of the page from now on; returns at once.
    void StartLoop();

    // The page was hidden (true) or shown again (false).
    void SetHidden(bool hidden);
    // Re-reads the canvas's size on the page and sizes its drawing buffer to match.
    void ApplyCanvasSize();
    // Another tab takes the game: paused (the store commits, the quit time is stored), no more
    // frames, no more copies; the page's script makes the last copy.
    void Stop();

    bool paused() const { return isPaused; }
    long frames() const { return frameCount; }

  private:
    // The choice is made on the frames after the start's own loading: 60 of them, or as many as
    // come in 1.5 s (5 at least) when they are slow.
    static constexpr long kSettleFrames = 20;
    static constexpr size_t kTimedFrames = 60, kFewestFrames = 5;
    static constexpr double kTimedSeconds = 1.5;
    static constexpr double kFrameBudget = 0.025;

    static void LoopStep(void* self);
    // The WebGL 2 context (antialiased or not) and the renderer on it.
    bool CreateContext(std::string* why);
    void InstallPageCallbacks();
    // One frame's interval in seconds; turns multisampling off when the frames are too slow.
    void WatchFrameTime(double interval);
    void OnRender();

    engine::Engine* eng = nullptr;
    WebOptions opts;
    WebInput input;
    BrowserStorage storage;
    std::unique_ptr<desktop::FontSet> fonts;
    std::unique_ptr<desktop::GlRenderer> gl;
    int context = 0;  // the WebGL context handle
    desktop::BackEndWiring wiring;
    bool isPaused = false;
    bool stopped = false;
    bool antialiased = true;
    std::vector<double> intervals;
    double timedSeconds = 0;
    double lastTime = -1;
    long frameCount = 0;
    // The drawing buffer's size as last set: setting it again, even to the same size, makes the
    // browser allocate the buffer anew.
    int bufferWidth = 0, bufferHeight = 0;
};

}  // namespace web
