/*
 * Sizes the canvas on the page, then maps page lengths and points into its drawing buffer. The
 * metrics PortraitCanvas returns feed the other two functions, which scale each axis by buffer
 * over CSS size.
 */
#include "web/canvas_metrics.h"

#include <algorithm>
#include <cmath>

namespace web {

CanvasMetrics PortraitCanvas(double viewportWidth, double viewportHeight, double pixelRatio,
                             double maxRatio) {
    CanvasMetrics m;
    m.cssHeight = std::max(1.0, viewportHeight);
    m.cssWidth = std::max(1.0, viewportWidth);
    // 1920 by 1080 is too wide, so the width becomes floor(607.5) = 607; 390 by 844 keeps its
    // width.
    if (m.cssWidth / m.cssHeight > kPortraitAspect)
        m.cssWidth = std::max(1.0, std::floor(m.cssHeight * kPortraitAspect));
    // std::clamp needs its low bound no higher than its high one, hence the inner max.
    const double ratio = std::clamp(pixelRatio, 1.0, std::max(1.0, maxRatio));
    m.pixelWidth = std::max(1, int(std::lround(m.cssWidth * ratio)));
    m.pixelHeight = std::max(1, int(std::lround(m.cssHeight * ratio)));
    return m;
}

engine::Rect SafeAreaPixels(const CanvasMetrics& m, double viewportWidth, double viewportHeight,
                            const Insets& insets) {
    const double marginX = std::max(0.0, (viewportWidth - m.cssWidth) / 2);
    const double marginY = std::max(0.0, (viewportHeight - m.cssHeight) / 2);
    // The margin beside the canvas absorbs an inset first: 50 with a margin of 20 takes 30 from
    // the canvas.
    const auto in = [](double inset, double margin, double room) {
        return std::clamp(inset - margin, 0.0, room);
    };
    // The right inset gets only the room the left one leaves, so the free width can't go negative.
    const double left = in(insets.left, marginX, m.cssWidth),
                 right = in(insets.right, marginX, m.cssWidth - left);
    const double top = in(insets.top, marginY, m.cssHeight),
                 bottom = in(insets.bottom, marginY, m.cssHeight - top);
    const double sx = m.pixelWidth / m.cssWidth, sy = m.pixelHeight / m.cssHeight;
    return engine::Rect(float(left * sx), float(bottom * sy), float((m.cssWidth - left - right) * sx),
                        float((m.cssHeight - top - bottom) * sy));
}

void CssToEnginePixels(const CanvasMetrics& m, double cssX, double cssY, float& x, float& y) {
    const double sx = m.cssWidth > 0 ? m.pixelWidth / m.cssWidth : 1;
    const double sy = m.cssHeight > 0 ? m.pixelHeight / m.cssHeight : 1;
    x = float(std::clamp(cssX * sx, 0.0, double(m.pixelWidth - 1)));
    // Flips y: in a buffer 100 pixels high at scale 2, cssY 10 gives 99 - 20 = 79.
    y = float(std::clamp(m.pixelHeight - 1 - cssY * sy, 0.0, double(m.pixelHeight - 1)));
}

}  // namespace web
