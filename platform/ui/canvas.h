// Canvas: a screen-space UI root. Its RectTransform covers the whole screen: the canvas sits at
// the screen's centre with a uniform scale (the scale factor, screen pixels per canvas unit) and
// a size of screen / scale factor in canvas units. So its children lay out in canvas units and
// land in screen pixels.
//
// Scale factor, ScaleWithScreenSize (default): with the reference resolution (1080 x 1920
// portrait) and matchWidthOrHeight m in 0..1 (0 width, 1 height, default 0.5), the factor is
//   exp((1 - m) * ln(screenW / refW) + m * ln(screenH / refH))
// (a blend in log space, so 2x width and 0.5x height at m = 0.5 give 1). ConstantPixelSize
// uses scaleFactorValue as it stands. The canvas lays itself out again when Screen changes
// (checked every frame and on every query through Refresh).
//
// Canvases register while enabled; draw order is sortingOrder, then registration order. Each root
// canvas keeps the pointer hit test's picture of itself (ui_hit_index.h).
#pragma once
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/rect.h"
#include "platform/core/registry.h"
#include "platform/ui/ui_hit_index.h"

namespace engine {

class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
constexpr auto EnumNames(CanvasScaleMode) {
    return std::to_array<const char*>({"ConstantPixelSize", "ScaleWithScreenSize"});
}

class Canvas : public Component {
  public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    float scaleFactorValue = 1.f;  // used as is by ConstantPixelSize
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen rectangle the canvas covers, in pixels.
    Rect pixelRect() const;
    RectTransform* rectTransform() const;
    // No canvas above it in the hierarchy.
    bool isRootCanvas();

    // Lays the canvas out for the current screen when it changed since the last time.
    void Refresh();
    // Every enabled canvas, in draw order (sortingOrder, then registration).
    static std::vector<Canvas*> ActiveCanvases();
    // The same into a caller's list (cleared first), allocating nothing once it has grown.
    static void CollectActiveCanvases(std::vector<Canvas*>& out);
    // Every canvas of a scene that has woken, enabled or not, on an active object or not (a
    // handful: lookups by hierarchy need not walk a whole scene to find them).
    static void CollectCanvases(std::vector<Canvas*>& out);
    static void RefreshAll();
    // The scale factor ScaleWithScreenSize gives for a screen size (guards zero sizes).
    static float ScaleForScreen(Vec2 screen, Vec2 reference, float match);

    // The event system's hit test of this canvas; checked against the UI on every query.
    UiHitIndex& hitIndex() { return hits; }

    static void Reflect(TypeBuilder<Canvas>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Layout();

    uint32_t laidOutRevision = 0;
    float laidOutScale = 0;
    // The settings the scale was worked out from: the same screen and settings need no exp/log
    // again (every rectangle query of the canvas comes here).
    CanvasScaleMode laidOutMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 laidOutReference{0, 0};
    float laidOutMatch = -1.f;
    float laidOutConstant = -1.f;
    uint64_t registration = 0;
    uint64_t rootRevision = 0;  // GameObject::StructureRevision() when root was found
    bool root = false;
    UiHitIndex hits;
};

}  // namespace engine
