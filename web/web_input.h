// WebInput: the canvas's mouse, touch and keyboard events fed into engine::InputFeed, the same
// input model the desktop runtime feeds. Positions arrive in CSS pixels from the canvas's top
// left and become engine pixels (device pixels, origin bottom left). The first finger also
// drives the primary pointer, as a phone's browser does for mouse-only pages, and touches are
// kept from turning into the browser's own emulated mouse events. Install once the canvas
// exists; Uninstall removes the callbacks.
#pragma once
#include <map>

namespace web {

struct CanvasMetrics {
    double cssWidth = 1, cssHeight = 1;   // the canvas's size on the page
    int pixelWidth = 1, pixelHeight = 1;  // its drawing buffer
};

class WebInput {
  public:
    void Install(const char* canvasSelector);
    void Uninstall();
    void SetMetrics(const CanvasMetrics& m) { metrics = m; }
    // Fingers still down are cancelled (the page was hidden).
    void CancelTouches();

    // The engine pixel of a point given in CSS pixels from the canvas's top left.
    static void ToPixels(const CanvasMetrics& m, double cssX, double cssY, float& x, float& y);

  private:
    friend struct WebInputCallbacks;
    const char* selector = nullptr;
    CanvasMetrics metrics;
    std::map<long, int> fingers;  // browser touch id -> engine finger id
    long primaryTouch = -1;       // the finger that drives the pointer
    int nextFinger = 0;
};

}  // namespace web
