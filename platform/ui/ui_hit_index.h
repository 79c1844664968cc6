// UiHitIndex: the pointer hit test's picture of one root canvas, kept between queries so that
// hit-testing every frame does not walk the canvas's components (a dynamic_cast per component
// and kind) nor rebuild its draw list. It lists the canvas's objects in draw order (parents before
// children, siblings in order) with the components the hit test reads: the RectTransform, the
// graphics, the CanvasGroups and the RectMask2Ds.
//
// It never answers from a stale picture. Each query first checks the picture against the live
// hierarchy — every object's identity at its child slot, its active flag and child count, every
// component's identity at its slot — and rebuilds it on any difference: a reparenting or sibling
// change, an object or component added or destroyed, an object shown or hidden. Whatever can change
// without those (positions, rotations, scales, sizes and anchors, the screen, enabled flags,
// raycastTarget, blocksRaycasts) is read live on every query. The check costs a few loads per
// object; the rebuild runs when the UI's shape changed, and allocates only while the UI grows (the
// lists have room for its hidden parts as well).
//
// The answers are those of the draw list (ui_draw_list.h) searched back to front with
// RectTransformUtility::RectangleContainsScreenPoint, to the bit: the same matrices and rects.
// Owned by its Canvas; it keeps plain pointers and uses one only after the check found it live.
// Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Component;
class GameObject;
class Graphic;
class RectMask2D;
class RectTransform;

class UiHitIndex {
  public:
    UiHitIndex() = default;
    // A copied canvas builds its own picture.
    UiHitIndex(const UiHitIndex&) {}
    UiHitIndex& operator=(const UiHitIndex&) {
        Clear();
        return *this;
    }

    // The topmost raycast target of the canvas under the screen point; none when there is none.
    Graphic* Topmost(Canvas& canvas, Vec2 screen);
    // Every raycast target of the canvas under the point, topmost first, appended to out.
    void AppendAll(Canvas& canvas, Vec2 screen, std::vector<Graphic*>& out);
    void Clear();

    // Times the picture was built (tests and benchmarks read it; each build is a full walk).
    std::uint64_t builds() const { return buildCount; }

  private:
    struct Part {
        ObjectId id;
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        RectMask2D* mask = nullptr;
    };
    struct Node {
        GameObject* object = nullptr;
        ObjectId id;
        int parent = -1;
        std::uint32_t sibling = 0;    // its index among the parent's children
        std::uint32_t children = 0;   // child count (active objects only: nothing below is kept)
        std::uint32_t partBegin = 0;  // its components in parts, in order
        std::uint32_t partCount = 0;
        bool active = false;
        bool hasGraphic = false;
        bool hasGroup = false;
        bool hasMask = false;
        RectTransform* rt = nullptr;  // the first one, as GetComponent finds it
        // Measured when a query first needs it (measuredAt == the query's stamp):
        std::uint64_t measuredAt = 0;
        Mat4 toWorld{1};
        Rect rect;             // RectTransform::rect()
        bool blocks = true;    // no enabled CanvasGroup here or above turns raycasts off
        bool clipped = false;  // the masks above clip this object's graphics to clip
        Rect clip;
        bool childClipped = false;  // ... and its children's, its own masks included
        Rect childClip;
    };

    // Lays the canvas out for the screen, then checks the picture and rebuilds it if stale.
    bool Prepare(Canvas& canvas);
    bool Current(const Canvas& canvas) const;
    void Rebuild(Canvas& canvas);
    void Add(GameObject& object, int parent, std::uint32_t sibling);
    // Measures node i (and first the nodes above it) for the current query, once.
    void Measure(size_t i);
    bool Hits(const Node& node, const Graphic& graphic, Vec2 screen) const;
    // Calls found(graphic) topmost first while it returns true.
    template <class Found>
    void Search(Canvas& canvas, Vec2 screen, Found found);

    std::vector<Node> nodes;
    std::vector<Part> parts;
    std::uint64_t buildCount = 0;
    std::uint64_t queryStamp = 0;
    std::uint64_t checkedRevision = 0;  // GameObject::StructureRevision() at the last Current()
};

}  // namespace engine
