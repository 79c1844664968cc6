// RectTransform: the UI rectangle of an object, a component beside its Transform. The rectangle
// hangs from two anchor points given as fractions of the parent's rectangle (anchorMin,
// anchorMax); its pivot (a fraction of its own size) sits at anchoredPosition from the point
// between the anchors that the pivot picks; its size is the anchors' span plus sizeDelta. Scale
// and rotation are the Transform's. Under a screen-space Canvas, world units are screen pixels
// with the origin at the bottom left, so world positions and GetWorldRect() are pixels.
//
// Layout writes the Transform's local x and y; every setter here lays out at once (sizes and
// anchors also lay out the children). Code may also move the Transform directly (tweens, pools
// reparenting with worldPositionStays): the moved position then counts, measured from the current
// anchors, and anchoredPosition reads it back. Parents without a RectTransform count as an empty
// rectangle at their origin.
#pragma once
#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/rect.h"
#include "platform/core/registry.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin() const { return anchorMinValue; }
    Vec2 anchorMax() const { return anchorMaxValue; }
    Vec2 pivot() const { return pivotValue; }
    Vec2 sizeDelta() const { return sizeDeltaValue; }
    Vec2 anchoredPosition() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Makes the size along one axis `size` local units, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local units, measured from the pivot (x, y is the lower-left corner).
    Rect rect() const;
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> GetWorldCorners() const;
    std::array<Vec3, 4> GetLocalCorners() const;
    // Screen pixels (origin bottom left): the bounds of the world corners.
    Rect GetWorldRect() const;

    // The parent's RectTransform; none at a canvas root or under a plain object.
    RectTransform* parentRect() const;
    // The Canvas at the root of this object's hierarchy (the topmost one); none outside a canvas.
    Canvas* rootCanvas() const;

    // Writes the local position from the layout values, and the children's when sizes changed.
    void ForceUpdateRectTransforms();

    static void Reflect(TypeBuilder<RectTransform>& t);
    void Awake() override;

  private:
    // The point between the anchors picked by the pivot, in the parent's local units.
    Vec2 AnchorReference() const;
    Rect ParentRect() const;
    // rect() without the canvas refresh, for the walk up the parents.
    Rect LocalRect() const;
    // Adopts a direct move of the Transform into anchoredPosition.
    void SyncFromTransform() const;
    void ApplyPosition();
    void ApplyLayoutRecursive();

    Vec2 anchorMinValue{0.5f, 0.5f};
    Vec2 anchorMaxValue{0.5f, 0.5f};
    Vec2 pivotValue{0.5f, 0.5f};
    Vec2 sizeDeltaValue{100, 100};
    mutable Vec2 anchoredValue{0, 0};
    mutable Vec2 lastWritten{0, 0};  // local x, y as layout last wrote them
    mutable bool laidOut = false;
    mutable Ref<Canvas> rootCanvasSeen;  // rootCanvas() as found at rootCanvasRevision
    mutable uint64_t rootCanvasRevision = 0;
    mutable Ref<RectTransform> parentRectSeen;  // parentRect() as found at parentRectRevision
    mutable bool hadParentRect = false;
    mutable uint64_t parentRectRevision = 0;
};

}  // namespace engine
