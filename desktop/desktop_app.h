// The desktop runtime's entry for the program: RunDesktop opens the window, plugs the GL
// renderer, OpenAL audio, SDL input and the system clipboard into the engine, and runs the
// frame loop until the window closes (quit hooks run, the store commits through them), until
// a screenshot is written, or until quitAfter seconds of game time. Losing the focus pauses
// the game (pause hooks) but frames go on; a minimized window runs no frames until it comes
// back. The caller owns the engine and has loaded its scene; it must not also install
// engine::RenderSystem's hook (the runtime draws in its own). DesktopAvailable tells, without
// opening a window, whether a display can be had at all.
//
//   desktop::DesktopOptions o;
//   o.screenshotPath = "docs/showcase.png"; o.screenshotAt = 2;
//   std::string why;
//   if (!desktop::DesktopAvailable(&why)) { ...say so, suggest --headless... }
//   return desktop::RunDesktop(session.engine(), o);
#pragma once
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace desktop {

struct DesktopOptions {
    int width = 540;  // window size in points; portrait by default
    int height = 960;
    std::string title = "Tinttown";
    // Screenshot mode: render until game time screenshotAt (the first frame when <= 0), write
    // the frame as PNG, exit 0. Runs on a fixed step of fixedStep seconds without vsync, so the
    // same data gives the same picture.
    std::string screenshotPath;
    double screenshotAt = -1;
    double fixedStep = 1.0 / 60.0;
    // Print "stats: F fps, C ms cpu/frame, D draw calls/frame" to stdout once a second.
    bool stats = false;
    bool vsync = true;
    double maxStep = 0.1;            // the longest real-time step one frame takes
    double quitAfter = -1;           // >= 0: quit after this many seconds of game time (0: one frame)
    std::function<bool()> quitWhen;  // checked after every frame: true quits (the built-in player's end)
    std::string fontPath;            // empty: DejaVu Sans from fonts-dejavu-core
    bool audio = true;               // false: the silent back end, no device opened
    // The step a frame runs, given the real one: a replay hands out its recorded steps.
    std::function<double(double)> stepFor;
    bool inspectorShown = false;                  // the F1 inspector open from the first frame
    std::string inspectorSelect;                  // the object it selects once one of that name exists
    std::function<std::string()> inspectorCoins;  // the coin balance it shows (empty: none)
};

// True when SDL can reach a display; otherwise false with the reason in `why`. A display found
// keeps SDL's video started for the window to come.
bool DesktopAvailable(std::string* why);

// Runs the game in a window. perFrame (may be empty) is called once per frame after the
// window's events are fed and before the engine runs the frame. Returns the exit code: 0 after
// a normal close, a written screenshot or quitAfter; 1 when the window, GL 3.3, the font or
// the screenshot fails (the reason as an error line).
int RunDesktop(engine::Engine& engine, const DesktopOptions& options, std::function<void()> perFrame = {});

// While RunDesktop runs: queues a left-button press and release at an engine pixel position
// (origin bottom left) as real SDL mouse events of the game window, so they travel the same
// way as a player's clicks. False when no window is open.
bool PushMouseTap(float x, float y);
// The same for one part of a press: 0 moves the pointer and presses, 1 moves it with the button
// held, 2 moves it and releases (a drag spread over frames).
bool PushMouseEvent(int action, float x, float y);

}  // namespace desktop
