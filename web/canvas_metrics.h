// The canvas's geometry, kept apart from the browser calls so it can be tested anywhere: the
// portrait box the canvas takes in the viewport, and how a point on the page (CSS pixels from the
// canvas's top left) becomes an engine pixel (drawing-buffer pixels, origin bottom left).
#pragma once
#include "platform/core/rect.h"

namespace web {

struct CanvasMetrics {
    double cssWidth = 1, cssHeight = 1;   // the canvas's size on the page
    int pixelWidth = 1, pixelHeight = 1;  // its drawing buffer
};

inline constexpr double kPortraitAspect = 9.0 / 16.0;  // width over height of the game's canvas
// Beyond 2 buffer pixels a point a phone's screen shows little more, and the GPU fills 2.25 times
// the pixels at 3.
inline constexpr double kDefaultMaxPixelRatio = 2.0;

// The whole viewport when it is at most as wide as 9:16 (a phone held upright), else the full
// height and the width of a 9:16 box; the drawing buffer is that size times the pixel ratio
// capped at maxRatio (either below 1 counts as 1), at least one pixel each way.
CanvasMetrics PortraitCanvas(double viewportWidth, double viewportHeight, double pixelRatio,
                             double maxRatio = kDefaultMaxPixelRatio);

// The page's safe-area insets (env(safe-area-inset-*)), CSS pixels from each viewport edge.
struct Insets {
    double top = 0, right = 0, bottom = 0, left = 0;
};

// The part of the canvas (centred in the viewport) the insets leave free, in engine pixels from
// the bottom left.
engine::Rect SafeAreaPixels(const CanvasMetrics& m, double viewportWidth, double viewportHeight,
                            const Insets& insets);

// Clamped to the drawing buffer, so a drag that leaves the canvas stays on its edge.
void CssToEnginePixels(const CanvasMetrics& m, double cssX, double cssY, float& x, float& y);

}  // namespace web
