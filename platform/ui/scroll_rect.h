// ScrollRect: a scroll view. The content rectangle moves inside the viewport (default: the
// scroll view's own rectangle) when dragged along the enabled axes, keeps gliding with inertia
// after the release, and is kept inside the viewport (Clamped: hard stop; Elastic: springs back
// within `elasticity` seconds; Unrestricted: free). The normalized position is 0..1 across the
// content on each axis: x 0 shows the content's left edge, 1 its right edge; y 0 the bottom,
// 1 the top; with content no larger than the viewport it reads 0. onValueChanged carries the
// normalized position whenever it changed during a frame (checked in LateUpdate) or was set.
#pragma once
#include <array>

#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/core/registry.h"
#include "platform/ui/pointer_handlers.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };
constexpr auto EnumNames(MovementType) {
    return std::to_array<const char*>({"Unrestricted", "Elastic", "Clamped"});
}

class ScrollRect : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    ListenerEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    // Moves the content at once and stops its motion along that axis; values outside 0..1
    // scroll past the edge (Elastic pulls it back).
    void SetNormalizedPosition(Vec2 v);
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    // Content speed in viewport units per second.
    Vec2 velocity() const { return speed; }
    void SetVelocity(Vec2 v) { speed = v; }
    void StopMovement() { speed = Vec2(0); }
    bool isDragging() const { return dragging; }

    // The content's bounds in the viewport's local units.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<ScrollRect>& t);

  private:
    RectTransform* View() const;
    // How far the content is outside the allowed range, in viewport units (0 when inside).
    Vec2 CalculateOffset(Vec2 delta) const;
    // Moves the content by a delta in viewport units.
    void MoveContent(Vec2 delta);
    bool LocalPointer(Vec2 screen, Vec2& local) const;
    void NotifyIfChanged();

    Vec2 speed{0, 0};
    bool dragging = false;
    Vec2 pointerStartLocal{0, 0};
    Vec2 contentStartOffset{0, 0};  // content bounds min at drag start, viewport units
    Vec2 lastNormalized{0, 0};
    bool haveNormalized = false;
    Vec2 prevContentMin{0, 0};
    bool havePrev = false;
};

}  // namespace engine
