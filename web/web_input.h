// WebInput: the canvas's mouse, touch and keyboard events fed into engine::InputFeed, the same
// input model the desktop runtime feeds. Positions arrive in CSS pixels from the canvas's top
// left and become engine pixels (device pixels, origin bottom left). The first finger also
// drives the primary pointer, as a phone's browser does for mouse-only pages, and touches are
// kept from turning into the browser's own emulated mouse events. Install once the canvas
// exists; Uninstall removes the callbacks.
#pragma once
#include <map>

#include "web/canvas_metrics.h"

namespace web {

class WebInput {
  public:
    void Install(const char* canvasSelector);
    void Uninstall();
    void SetMetrics(const CanvasMetrics& m) { metrics = m; }
    // Fingers still down are cancelled (the page was hidden).
    void CancelTouches();

  private:
    friend struct WebInputCallbacks;
    const char* selector = nullptr;
    CanvasMetrics metrics;
    std::map<long, int> fingers;  // browser touch id -> engine finger id
    long primaryTouch = -1;       // the finger that drives the pointer
    int nextFinger = 0;
};

}  // namespace web
