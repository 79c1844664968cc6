// The browser canvas's geometry: the portrait box it takes in the viewport and where a point on
// the page lands in engine pixels.
#include "web/canvas_metrics.h"

#include <gtest/gtest.h>

namespace {

struct BoxCase {
    double vw, vh, ratio;
    double cssW, cssH;
    int pixelW, pixelH;
};

TEST(PortraitCanvas, FillsAnUprightViewportAndBoxesAWideOne) {
    const BoxCase cases[] = {
        {390, 844, 3, 390, 844, 1170, 2532},  // a phone held upright: all of it, at 3 pixels a point
        {1280, 720, 1, 405, 720, 405, 720},   // a wide desktop window: a 9:16 box, full height
        {450, 800, 2, 450, 800, 900, 1600},   // exactly 9:16
        {540, 960, 0.5, 540, 960, 540, 960},  // a ratio below 1 counts as 1
        {0, 0, 1, 1, 1, 1, 1},                // a collapsed viewport still has a pixel
    };
    for (const BoxCase& c : cases) {
        const web::CanvasMetrics m = web::PortraitCanvas(c.vw, c.vh, c.ratio);
        EXPECT_DOUBLE_EQ(m.cssWidth, c.cssW) << c.vw << "x" << c.vh;
        EXPECT_DOUBLE_EQ(m.cssHeight, c.cssH) << c.vw << "x" << c.vh;
        EXPECT_EQ(m.pixelWidth, c.pixelW) << c.vw << "x" << c.vh;
        EXPECT_EQ(m.pixelHeight, c.pixelH) << c.vw << "x" << c.vh;
    }
}

TEST(CssToEnginePixels, FlipsToTheBottomLeftScalesByTheRatioAndClampsToTheCanvas) {
    const web::CanvasMetrics m{400, 800, 800, 1600};  // 2 pixels a point
    struct Case {
        double cssX, cssY;
        float x, y;
    } cases[] = {
        {0, 0, 0, 1599},         // top left
        {100, 700, 200, 199},    // near the bottom
        {399.5, 799.5, 799, 0},  // bottom right corner
        {-20, -20, 0, 1599},     // dragged off the top left
        {500, 900, 799, 0},      // dragged off the bottom right
    };
    for (const Case& c : cases) {
        float x = -1, y = -1;
        web::CssToEnginePixels(m, c.cssX, c.cssY, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << c.cssX << "," << c.cssY;
        EXPECT_FLOAT_EQ(y, c.y) << c.cssX << "," << c.cssY;
    }
}

}  // namespace
