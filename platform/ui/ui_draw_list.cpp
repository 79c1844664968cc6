/*
 * Flattens canvases into a list of draw items by a depth-first walk, adding an object's graphics
 * before those of its children. Layout is refreshed before the walk, since corners and scale are
 * read during it. Items are appended and out is not cleared here.
 */
#include "platform/ui/ui_draw_list.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

// Effects inherited from the objects above. Visit takes it by value, so a change reaches the
// object's descendants but not its siblings.
struct VisitState {
    float alpha = 1.f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

// Disjoint rectangles give an empty one, not a negative size: if a ends at x 10 and b starts at
// 20, both lo.x and hi.x become 20.
Rect Intersect(const Rect& a, const Rect& b) {
    Vec2 lo = glm::max(a.min(), b.min());
    Vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return Rect::MinMax(lo, hi);
}

void Visit(const GameObject& g, VisitState state, const Canvas& canvas, float scale,
           std::vector<UiDrawItem>& out) {
    if (!g.activeSelf()) return;
    // Runs every frame for the hit test: no lists are built on the way.
    g.ForEachComponent<CanvasGroup>([&](CanvasGroup* group) {
        if (!group->enabled()) return;
        // Runs before the graphics below, so a group also fades its own object: 0.5 under a
        // parent's 0.5 gives 0.25.
        state.alpha *= Clamp01(group->alpha);
        state.blocks = state.blocks && group->blocksRaycasts;
    });
    RectTransform* rt = g.GetComponent<RectTransform>();
    if (rt) {
        g.ForEachComponent<Graphic>([&](Graphic* graphic) {
            if (!graphic->enabled()) return;
            UiDrawItem item;
            item.graphic = graphic;
            item.canvas = const_cast<Canvas*>(&canvas);
            item.corners = rt->GetWorldCorners();
            Vec2 lo(item.corners[0]), hi(item.corners[0]);
            for (auto& c : item.corners) {
                lo = glm::min(lo, Vec2(c));
                hi = glm::max(hi, Vec2(c));
            }
            item.screenRect = Rect::MinMax(lo, hi);
            item.color = graphic->color;
            // Only images take the button's tint; another graphic on the same object keeps its
            // color.
            if (dynamic_cast<Image*>(graphic))
                if (Button* b = g.GetComponent<Button>()) item.color *= b->CurrentTint();
            item.color.a *= state.alpha;
            item.canvasScale = scale;
            item.clipped = state.clipped;
            item.clipRect = state.clip;
            item.raycastable = graphic->raycastTarget && state.blocks;
            out.push_back(std::move(item));
        });
        // After the graphics, so a mask clips the children but not its own object's graphics.
        g.ForEachComponent<RectMask2D>([&](RectMask2D* mask) {
            if (!mask->enabled()) return;
            Rect r = rt->GetWorldRect();
            state.clip = state.clipped ? Intersect(state.clip, r) : r;
            state.clipped = true;
        });
    }
    // Outside the rt check: children of an object without a RectTransform are still visited.
    for (auto& child : g.Children()) Visit(*child, state, canvas, scale, out);
}

}  // namespace

void CollectUiDrawList(const Canvas& canvas, std::vector<UiDrawItem>& out) {
    if (!canvas.hasOwner() || !canvas.isActiveAndEnabled()) return;
    Canvas& c = const_cast<Canvas&>(canvas);
    c.Refresh();
    RectTransform* rt = c.rectTransform();
    if (!rt) return;
    rt->ForceUpdateRectTransforms();  // catches reparenting done since the last layout
    Visit(c.gameObject(), VisitState{}, c, c.scaleFactor(), out);
}

void CollectUiDrawList(std::vector<UiDrawItem>& out) {
    static std::vector<Canvas*> canvases;  // reused: this runs every frame
    Canvas::CollectActiveCanvases(canvases);
    for (Canvas* c : canvases) CollectUiDrawList(*c, out);
}

}  // namespace engine
