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
        {390, 844, 2, 390, 844, 780, 1688},   // a phone held upright: all of it, at 2 pixels a point
        {390, 844, 3, 390, 844, 780, 1688},   // a denser screen is drawn at 2 pixels a point too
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

TEST(PortraitCanvas, TheBufferRatioStopsAtTheCapAndACapBelowOneCountsAsOne) {
    struct Case {
        double ratio, cap;
        int pixelW;
    } cases[] = {{3, 3, 1170}, {3, 2, 780}, {2.5, 2, 780}, {1.5, 2, 585}, {3, 0.5, 390}};
    for (const Case& c : cases)
        EXPECT_EQ(web::PortraitCanvas(390, 844, c.ratio, c.cap).pixelWidth, c.pixelW)
            << c.ratio << " cap " << c.cap;
}

TEST(SafeAreaPixels, TheInsetsThatOverlapTheCanvasComeOffItInEnginePixels) {
    struct Case {
        double vw, vh;
        web::Insets insets;
        engine::Rect safe;
    } cases[] = {
        // An upright phone with a notch and a home indicator, at 2 pixels a point.
        {390, 844, {47, 0, 34, 0}, {0, 68, 780, 1688 - 68 - 94}},
        // No insets: the whole canvas.
        {390, 844, {}, {0, 0, 780, 1688}},
        // A wide window centres a 9:16 box: side insets narrower than the margins miss it.
        {1000, 800, {0, 44, 0, 44}, {0, 0, 900, 1600}},
        // Insets wider than the margin cut into the box by the difference.
        {500, 800, {0, 40, 0, 40}, {2 * 15, 0, 900 - 4 * 15, 1600}},
    };
    for (const Case& c : cases) {
        const web::CanvasMetrics m = web::PortraitCanvas(c.vw, c.vh, 2);
        const engine::Rect r = web::SafeAreaPixels(m, c.vw, c.vh, c.insets);
        EXPECT_FLOAT_EQ(r.x, c.safe.x) << c.vw << "x" << c.vh;
        EXPECT_FLOAT_EQ(r.y, c.safe.y) << c.vw << "x" << c.vh;
        EXPECT_FLOAT_EQ(r.width, c.safe.width) << c.vw << "x" << c.vh;
        EXPECT_FLOAT_EQ(r.height, c.safe.height) << c.vw << "x" << c.vh;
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
