// The UI draw list: every visible graphic of the enabled canvases in the order they are drawn
// (canvases by sortingOrder; in a canvas, parents before children and siblings in order), with
// its place on screen, its final color (tint x CanvasGroup alphas x button tint) and the clip
// rectangle of the RectMask2Ds above it. The desktop renderer draws it front to back as listed;
// the event system's hit test (ui_hit_index.h) answers as a search of it back to front would,
// without building it. Built fresh on each call.
#pragma once
#include <array>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"

namespace engine {

class Canvas;
class Graphic;

struct UiDrawItem {
    Ref<Graphic> graphic;  // an Image or a Text (dynamic_cast to read its values)
    Ref<Canvas> canvas;
    std::array<Vec3, 4> corners;  // screen pixels: bottom left, top left, top right, bottom right
    Rect screenRect;              // bounds of the corners
    Color color{1, 1, 1, 1};
    float canvasScale = 1.f;  // screen pixels per canvas unit (font sizes are in canvas units)
    bool clipped = false;
    Rect clipRect;             // screen pixels, when clipped
    bool raycastable = false;  // raycastTarget and not blocked by a CanvasGroup
};

// Appends the draw items of every enabled canvas, in draw order.
void CollectUiDrawList(std::vector<UiDrawItem>& out);
// Appends one canvas's items.
void CollectUiDrawList(const Canvas& canvas, std::vector<UiDrawItem>& out);

}  // namespace engine
