// Shared set-up of the window tests: a real window (skipped cleanly when no display can be
// opened: run them with DISPLAY set, e.g. under Xvfb), the engine with the showcase scene
// loaded from the packaged resources, and helpers to step frames, read pixels and send SDL
// events through SDL's own queue.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "desktop/desktop_app.h"
#include "desktop/desktop_runtime.h"
#include "desktop/gl/gl_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/data/resource_loader.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/input/input_feed.h"
#include "platform/input/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace desktop_test {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

// A color as the 8-bit pixel it is written as.
inline Pixel ToPixel(engine::Color c) {
    auto q = [](float v) { return int(std::lround(engine::Clamp01(v) * 255.f)); };
    return {q(c.r), q(c.g), q(c.b)};
}
inline bool Near(Pixel a, Pixel b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
inline std::ostream& operator<<(std::ostream& o, Pixel p) {
    return o << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        if (!desktop::DesktopAvailable(&why)) GTEST_SKIP() << "no display for window tests: " << why;
        loader = std::make_unique<engine::ResourceLoader>(std::string(TINTTOWN_RESOURCES_DIR));
        engine::ResourceLoader::SetCurrent(loader.get());
        eng = std::make_unique<engine::Engine>();
        loader->AttachTo(*eng);
    }
    void TearDown() override {
        runtime.Shutdown();
        eng.reset();
        engine::ResourceLoader::SetCurrent(nullptr);
        loader.reset();
    }

    // Loads a scene (none for an empty string) and opens the window over it.
    void Open(const std::string& scene = "Scenes/Showcase", desktop::DesktopOptions options = {}) {
        if (!scene.empty()) {
            auto result = engine::SceneLoader::Load(scene, eng->scene(), *loader);
            ASSERT_TRUE(result.ok()) << (result.errors.empty() ? "not loaded" : result.errors.front());
        }
        options.vsync = false;
        std::string why;
        ASSERT_TRUE(runtime.Init(*eng, options, &why)) << why;
    }

    // Runs frames of the fixed step until game time t, handling SDL's queue before each; the last
    // frame is read back.
    void RunUntil(double t) {
        do {
            runtime.ProcessEvents();
            bool last = engine::Time::timeAsDouble() + kStep + engine::Time::kDeadlineTolerance >= t;
            runtime.Frame(kStep, last);
        } while (!engine::Time::Reached(t));
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime.ProcessEvents();
            runtime.Frame(kStep, i == n - 1);
        }
    }

    // A pixel of the last captured frame, x and y from the bottom left.
    Pixel At(int x, int y) const {
        const auto& px = runtime.captured();
        const int w = runtime.capturedWidth();
        if (x < 0 || y < 0 || x >= w || y >= runtime.capturedHeight()) return {};
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    Pixel At(engine::Vec2 p) const { return At(int(p.x), int(p.y)); }

    // Sends a left button press or release at an engine pixel (origin bottom left) through SDL's
    // event queue, in window points as SDL reports them.
    void PushButton(Uint32 type, engine::Vec2 pixel) {
        desktop::ViewMetrics v = runtime.view();
        SDL_Event e{};
        e.type = type;
        e.button.windowID = runtime.window().windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(pixel.x * float(v.pointWidth) / float(v.pixelWidth));
        e.button.y = int(float(v.pointHeight) - (pixel.y + 1) * float(v.pointHeight) / float(v.pixelHeight));
        SDL_PushEvent(&e);
    }
    void PushClick(engine::Vec2 pixel) {
        PushButton(SDL_MOUSEBUTTONDOWN, pixel);
        PushButton(SDL_MOUSEBUTTONUP, pixel);
    }
    void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = runtime.window().windowId();
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    // The screen rectangle of a UI object, in pixels.
    engine::Rect RectOf(const std::string& object) const {
        auto* rt = Find<engine::RectTransform>(object);
        return rt ? rt->GetWorldRect() : engine::Rect();
    }
    // Pixels of the last captured frame inside a rectangle that pass a test.
    template <class F>
    int Count(const engine::Rect& r, F test) const {
        int n = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }

    template <class T>
    T* Find(const std::string& object) const {
        engine::GameObject* g = eng->scene().Find(object);
        return g ? g->GetComponent<T>() : nullptr;
    }

    static constexpr double kStep = 1.0 / 60.0;
    std::unique_ptr<engine::ResourceLoader> loader;
    std::unique_ptr<engine::Engine> eng;
    desktop::DesktopRuntime runtime;
};

}  // namespace desktop_test
