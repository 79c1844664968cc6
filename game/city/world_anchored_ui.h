// WorldAnchoredUI: keeps a screen-space UI rectangle over a point of the 3D world, so a city
// spot's vault bar and buttons stand under its house wherever the street has scrolled. Each
// LateUpdate (after the street and the camera moved) it projects `target` with the main camera
// and puts its RectTransform's anchored position there, plus `screenOffset` in canvas units;
// a point behind the camera parks the rectangle off screen. The rectangle's anchors must be
// the centre of its canvas. It owns nothing.
//
// With `cullCanvas` on (for a root canvas that holds only this rectangle, as each city spot's
// does) the canvas is switched off while the rectangle is off screen, by more than its own size
// on every side, and on again when it comes back: a street of a thousand spots then lays out,
// hit-tests and draws only the few canvases that can be seen.
#pragma once
#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

class WorldAnchoredUI : public engine::Component {
  public:
    void LateUpdate() override;
    // The placement now (also called by LateUpdate); false when the point is behind the camera.
    bool Place();
    // Whether a rectangle of this one's size and canvas, kept over `world`, would be on screen
    // now (the test culling switches the canvas with): where the city lends its spot UIs.
    bool InReach(engine::Vec3 world);
    // The run of indices i in [0, count) whose points first + step * i InReach would keep, as
    // [lo, hi] (lo > hi when none): points on one line project onto one screen line, so those in
    // reach are one run, found in constant time. A caller checks the run's ends with InReach, as
    // rounding may move them by one.
    void ReachRange(engine::Vec3 first, engine::Vec3 step, int count, int& lo, int& hi);
    // Off screen with the canvas off, until a target is set and Place shows it again.
    void Park();
    // Off screen with the canvas off and not placed each frame, keeping its target, until
    // resumed (placed again at once): a city spot's own UI while the paint view shows.
    void SetSuspended(bool suspended);

    engine::Ref<engine::Transform> target;
    engine::Vec2 screenOffset{0, 0};
    bool cullCanvas = false;

    // The canvas is switched off by culling now: what it shows need not be kept up to date.
    bool culled() const { return canvasCulled; }
    // Called when culling switches the canvas back on, before it draws (set by the owner of
    // what the canvas shows, e.g. a city spot redrawing its vault bar).
    std::function<void()> whenShown;

    static void Reflect(engine::TypeBuilder<WorldAnchoredUI>& t);

  private:
    // Switches the root canvas to `visible` when culling is on.
    void ShowCanvas(engine::Canvas* canvas, bool visible);

    // The rectangle's anchored position for `world` and whether culling would keep it; false
    // for a point behind the camera or without camera or rectangle.
    bool ScreenPlace(engine::Vec3 world, engine::Vec2& at, bool& inReach);
    engine::RectTransform* Rect();

    engine::Ref<engine::RectTransform> rect;
    bool canvasCulled = false;
};
