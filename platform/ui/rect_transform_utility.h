// RectTransformUtility: conversions between screen points (pixels, origin bottom left) and UI
// rectangles. The screen point is cast along +z onto the rectangle's plane, so rotated and scaled
// rectangles convert exactly; a rectangle seen edge-on converts nothing.
#pragma once
#include "platform/core/math.h"
#include "platform/core/rect.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
  public:
    // The point in the rectangle's local units (from its pivot); false when edge-on or scaled flat.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, Vec3& world);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen);
    // The same test for a caller that already knows the rectangle's world matrix (its Transform's
    // localToWorldMatrix) and local rect (rect()), as the UI hit test does; laid out beforehand.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Mat4& toWorld,
                                             const Rect& local, Vec2 screen);
    // Screen-space canvases draw world units as pixels.
    static Vec2 WorldToScreenPoint(Vec3 world) { return {world.x, world.y}; }
};

}  // namespace engine
