// Screen: the size of the game's window or device screen in pixels, its dots per inch and its
// safe area (the part not covered by notches or rounded corners), pixels from the bottom left.
// Headless default: 1080 x 1920 at 160 dpi, safe area the whole screen. The desktop runtime
// and tests change it through InputFeed::SetScreen / SetSafeArea; a change is seen at once and
// bumps revision(), which the UI canvases watch to lay themselves out again.
#pragma once
#include <cstdint>

#include "platform/core/rect.h"

namespace engine {

class Screen {
  public:
    static int width() { return w; }
    static int height() { return h; }
    static float dpi() { return dotsPerInch; }
    // The safe area as last set; the whole screen unless one was set for this size.
    static Rect safeArea();
    // Changes with every size, dpi or safe-area change.
    static uint32_t revision() { return rev; }

  private:
    friend class InputFeed;
    static void Set(int width, int height, float dpi);
    static void SetSafeArea(const Rect& area);
    static void Reset();

    static inline int w = 1080;
    static inline int h = 1920;
    static inline float dotsPerInch = 160.f;
    static inline bool hasSafeArea = false;
    static inline Rect safe{};
    static inline uint32_t rev = 1;
};

}  // namespace engine
