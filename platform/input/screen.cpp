/*
 * Stores the screen's numbers and raises the revision on each set or reset, even when no value
 * changed.
 */
#include "platform/input/screen.h"

#include <algorithm>

namespace engine {

Rect Screen::safeArea() {
    if (!hasSafeArea) return Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    return safe;
}

void Screen::Set(int width, int height, float d) {
    if (width != w || height != h) hasSafeArea = false;  // a notch rect for another size is wrong here
    w = width;
    h = height;
    dotsPerInch = d;
    ++rev;
}

void Screen::SetSafeArea(const Rect& area) {
    Vec2 lo = glm::clamp(area.min(), Vec2(0), Vec2(w, h));
    // Clamping from lo upward keeps the size from going negative: an area wholly past the right
    // edge becomes zero wide.
    Vec2 hi = glm::clamp(area.max(), lo, Vec2(w, h));
    safe = Rect::MinMax(lo, hi);
    hasSafeArea = true;
    ++rev;
}

void Screen::Reset() {
    w = 1080;
    h = 1920;
    dotsPerInch = 160.f;
    hasSafeArea = false;
    ++rev;
}

}  // namespace engine
