#include "desktop/desktop_app.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "desktop/desktop_runtime.h"
#include "desktop/frame_pacer.h"
#include "desktop/gl/gl_renderer.h"
#include "desktop/rest_rate.h"
#include "desktop/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace desktop {

bool DesktopAvailable(std::string* why) {
    // Once found, the video stays up: the window opened next then starts it at no cost (SDL
    // counts its starts), where one shut and started again pays the display connection twice
    // in the window's start-up.
    static bool found = false;
    if (found) return true;
    found = SdlWindow::StartVideo(why);
    return found;
}

namespace {
DesktopRuntime* activeRuntime = nullptr;
}

namespace {
struct PointerTarget {
    Uint32 window;
    int x, y;
};
// Takes pixels with y going up and gives window points with y going down. With 1600x1200 pixels
// over 800x600 points the scale is 2, so (400, 1199) becomes (200, 0), the top row, and (400, 0)
// becomes (200, 599). Empty when no runtime is active.
std::optional<PointerTarget> ToWindow(float x, float y) {
    if (!activeRuntime) return std::nullopt;
    ViewMetrics view = activeRuntime->view();
    float sx = view.pointWidth > 0 ? float(view.pixelWidth) / float(view.pointWidth) : 1.f;
    float sy = view.pointHeight > 0 ? float(view.pixelHeight) / float(view.pointHeight) : 1.f;
    // The inverse of SdlInput::PointToPixels.
    return PointerTarget{activeRuntime->window().windowId(), int(x / sx),
                         int(float(view.pointHeight) - (y + 1.f) / sy)};
}
SDL_Event Motion(const PointerTarget& t, bool held) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = t.window;
    motion.motion.x = t.x;
    motion.motion.y = t.y;
    motion.motion.state = held ? SDL_BUTTON_LMASK : 0;
    return motion;
}
SDL_Event Button(const PointerTarget& t, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = t.window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = t.x;
    e.button.y = t.y;
    return e;
}
}  // namespace

bool PushMouseTap(float x, float y) {
    auto t = ToWindow(x, y);
    if (!t) return false;
    SDL_Event motion = Motion(*t, /*held=*/false), press = Button(*t, /*down=*/true),
              release = Button(*t, /*down=*/false);
    // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative
    // value on error. The first one not queued stops the rest, so false can still mean that part
    // of the tap went in.
    return SDL_PushEvent(&motion) > 0 && SDL_PushEvent(&press) > 0 && SDL_PushEvent(&release) > 0;
}

// Action 0 presses, 1 moves with the left button held, and any other value releases. The motion
// goes first so that the pointer is already in place when the button changes.
bool PushMouseEvent(int action, float x, float y) {
    auto t = ToWindow(x, y);
    if (!t) return false;
    SDL_Event motion = Motion(*t, action == 1);
    if (SDL_PushEvent(&motion) <= 0) return false;
    if (action == 1) return true;
    SDL_Event button = Button(*t, action == 0);
    return SDL_PushEvent(&button) > 0;
}

int RunDesktop(engine::Engine& engine, const DesktopOptions& options, std::function<void()> perFrame) {
    DesktopRuntime runtime;
    struct Active {
        explicit Active(DesktopRuntime* r) { activeRuntime = r; }
        ~Active() { activeRuntime = nullptr; }
    } active(&runtime);
    std::string why;
    if (!runtime.Init(engine, options, &why)) {
        engine::Log::Error("Cannot open the game window: " + why);
        return 1;
    }
    const bool screenshot = !options.screenshotPath.empty();
    const double fixed = options.fixedStep > 0 ? options.fixedStep : 1.0 / 60.0;
    const double cap = options.maxStep > 0 ? options.maxStep : 0.1;
    if (screenshot) runtime.CaptureAt(std::max(0.0, options.screenshotAt));

    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = double(SDL_GetPerformanceFrequency());
    // A screenshot runs as fast as it can; play runs at the display's rate, also where the swap
    // returns at once (vsync off, or a driver that ignores it): a window at rest would otherwise
    // draw hundreds of frames a second and keep cores busy. Left alone with only idle loops playing, the
    // window drops to a few frames a second (a laptop's or phone's battery would otherwise pay for redrawing
    // a pulsing outline at full rate); the first input or change brings the full rate back.
    FramePacer pacer(runtime.window().refreshRate(), runtime.window().vsyncOn(), RestRate::kRestHz);
    RestRate rest;
    bool first = true;
    int exitCode = 0;
    for (;;) {
        if (!screenshot) {
            const double wait = pacer.WaitBefore(double(SDL_GetPerformanceCounter()) / ticks);
            if (wait > 0 && pacer.resting()) {
                // Asleep until the frame is due or the player does something, whichever is first.
                SDL_WaitEventTimeout(nullptr, std::max(1, int(wait * 1000.0)));
            } else if (wait > 0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
        }
        const double frameStart = double(SDL_GetPerformanceCounter()) / ticks;
        if (!runtime.ProcessEvents()) break;
        if (runtime.minimized() && !screenshot) {
            // Like a phone in the background: no frames until the window comes back.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        if (perFrame) perFrame();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double real = double(now - last) / ticks;
        last = now;
        // Real time, capped so a stall (a breakpoint, a dragged window) is not one huge step.
        double step = screenshot || first ? fixed : std::min(real, cap);
        if (options.stepFor) step = options.stepFor(step);
        first = false;
        const double cpu = runtime.Frame(step);
        rest.Frame(frameStart, runtime.TakeInput(), runtime.lastFrameChanged());
        pacer.SetRest(!screenshot && rest.resting());

        std::string line;
        if (options.stats && runtime.stats().AddFrame(real, cpu, runtime.renderer().drawCalls(), &line)) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
        if (screenshot && !runtime.captured().empty()) {
            if (!runtime.WriteCapture(options.screenshotPath, &why)) {
                engine::Log::Error("Cannot write the screenshot: " + why);
                exitCode = 1;
            } else {
                engine::Log::Info("Screenshot written to " + options.screenshotPath);
            }
            engine.Quit();
            break;
        }
        if ((options.quitAfter >= 0 && engine::Time::Reached(options.quitAfter)) ||
            (options.quitWhen && options.quitWhen())) {
            engine.Quit();
            break;
        }
    }
    if (screenshot && runtime.captured().empty()) {
        engine::Log::Error("The window was closed before the screenshot was taken");
        exitCode = 1;
    }
    runtime.Shutdown();
    return exitCode;
}

}  // namespace desktop
