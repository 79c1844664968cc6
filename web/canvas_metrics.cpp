/*
 * Sizes the canvas for a viewport and maps page points into its drawing buffer.
 */
#include "web/canvas_metrics.h"

#include <algorithm>
#include <cmath>

namespace web {

CanvasMetrics PortraitCanvas(double viewportWidth, double viewportHeight, double pixelRatio) {
    CanvasMetrics m;
    m.cssHeight = std::max(1.0, viewportHeight);
    m.cssWidth = std::max(1.0, viewportWidth);
    // A 1920 x 1080 viewport is too wide, so the width becomes floor(607.5) = 607; at ratio 2 the
    // buffer is 1214 x 2160.
    if (m.cssWidth / m.cssHeight > kPortraitAspect)
        m.cssWidth = std::max(1.0, std::floor(m.cssHeight * kPortraitAspect));
    const double ratio = std::max(1.0, pixelRatio);
    m.pixelWidth = std::max(1, int(std::lround(m.cssWidth * ratio)));
    m.pixelHeight = std::max(1, int(std::lround(m.cssHeight * ratio)));
    return m;
}

void CssToEnginePixels(const CanvasMetrics& m, double cssX, double cssY, float& x, float& y) {
    const double sx = m.cssWidth > 0 ? m.pixelWidth / m.cssWidth : 1;
    const double sy = m.cssHeight > 0 ? m.pixelHeight / m.cssHeight : 1;
    x = float(std::clamp(cssX * sx, 0.0, double(m.pixelWidth - 1)));
    // Flips y: with 2160 rows over 1080 CSS pixels, cssY 0 gives row 2159, and cssY 1080 gives -1,
    // clamped to 0.
    y = float(std::clamp(m.pixelHeight - 1 - cssY * sy, 0.0, double(m.pixelHeight - 1)));
}

}  // namespace web
