#include "platform/ui/ui_hit_index.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace engine {
namespace {

// parent * one level of Transform::localToWorldMatrix (translate(1, p) * mat4_cast(r) * scale(1, s)),
// written out: glm's products there and here only ever multiply by 1 and add 0 beyond the terms
// below, which are summed in glm's order, so the columns come out as they do in the Transform.
Mat4 ChildMatrix(const Mat4& parent, const Transform& t) {
    const glm::mat3 r = glm::mat3_cast(t.localRotation);
    const Vec3 s = t.localScale, p = t.localPosition;
    Mat4 m;
    for (int j = 0; j < 3; ++j) {
        const Vec3 column = r[j] * s[j];
        m[j] = parent[0] * column.x + parent[1] * column.y + parent[2] * column.z;
    }
    m[3] = parent[0] * p.x + parent[1] * p.y + parent[2] * p.z + parent[3];
    return m;
}

// RectTransform::rect() given the parent's rect (an empty one when the parent has no RectTransform).
Rect RectIn(const RectTransform& rt, const Rect& parent) {
    Vec2 size = parent.size() * (rt.anchorMax() - rt.anchorMin()) + rt.sizeDelta();
    Vec2 pivot = rt.pivot();
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

// Bounds of the world corners, as RectTransform::GetWorldRect computes them.
Rect WorldBounds(const Mat4& toWorld, const Rect& r) {
    const std::array<Vec3, 4> local{Vec3(r.xMin(), r.yMin(), 0), Vec3(r.xMin(), r.yMax(), 0),
                                    Vec3(r.xMax(), r.yMax(), 0), Vec3(r.xMax(), r.yMin(), 0)};
    Vec2 lo(toWorld * Vec4(local[0], 1)), hi = lo;
    for (const Vec3& p : local) {
        Vec2 w(toWorld * Vec4(p, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Rect::MinMax(lo, hi);
}

// The same bounds for the quick rejection only (it leaves slack for rounding): the corners of a
// flat rectangle are x * column 0 + y * column 1 + column 3.
Rect RoughWorldBounds(const Mat4& m, const Rect& r) {
    const Vec2 c0(m[0]), c1(m[1]), c3(m[3]);
    const Vec2 a = c0 * r.xMin(), b = c0 * r.xMax(), c = c1 * r.yMin(), d = c1 * r.yMax();
    const Vec2 lo = glm::min(a, b) + glm::min(c, d) + c3;
    const Vec2 hi = glm::max(a, b) + glm::max(c, d) + c3;
    return Rect::MinMax(lo, hi);
}

// The draw list's intersection of nested masks.
Rect Intersect(const Rect& a, const Rect& b) {
    Vec2 lo = glm::max(a.min(), b.min());
    Vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return Rect::MinMax(lo, hi);
}

// A point the exact test could still place inside, rounding included.
bool NearlyInside(const Rect& bounds, Vec2 p) {
    const float slack = 1e-3f * (1.f + std::max(std::fabs(p.x), std::fabs(p.y)));
    return p.x >= bounds.xMin() - slack && p.x <= bounds.xMax() + slack && p.y >= bounds.yMin() - slack &&
           p.y <= bounds.yMax() + slack;
}

// Objects and components from `object` down, hidden ones included.
void CountAll(const GameObject& object, size_t& objects, size_t& components) {
    ++objects;
    components += object.Components().size();
    for (const auto& child : object.Children()) CountAll(*child, objects, components);
}

}  // namespace

void UiHitIndex::Clear() {
    nodes.clear();
    parts.clear();
}

bool UiHitIndex::Current(const Canvas& canvas) const {
    if (nodes.empty()) return false;
    const GameObject& root = canvas.gameObject();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        // The parent was checked before (draw order), its child count included: the slot exists.
        const GameObject* g = i == 0 ? &root : nodes[size_t(n.parent)].object->Children()[n.sibling].get();
        if (g->id() != n.id || g->activeSelf() != n.active) return false;
        const auto& components = g->Components();
        if (components.size() != n.partCount) return false;
        for (std::uint32_t k = 0; k < n.partCount; ++k)
            if (components[k]->id() != parts[n.partBegin + k].id) return false;
        if (n.active && g->Children().size() != n.children) return false;
    }
    return true;
}

void UiHitIndex::Add(GameObject& object, int parent, std::uint32_t sibling) {
    const size_t index = nodes.size();
    Node n;
    n.object = &object;
    n.id = object.id();
    n.parent = parent;
    n.sibling = sibling;
    n.active = object.activeSelf();
    n.partBegin = static_cast<std::uint32_t>(parts.size());
    n.partCount = static_cast<std::uint32_t>(object.Components().size());
    for (auto& c : object.Components()) {
        Part p;
        p.id = c->id();
        p.graphic = dynamic_cast<Graphic*>(c.get());
        p.group = dynamic_cast<CanvasGroup*>(c.get());
        p.mask = dynamic_cast<RectMask2D*>(c.get());
        if (!n.rt) n.rt = dynamic_cast<RectTransform*>(c.get());
        n.hasGraphic = n.hasGraphic || p.graphic;
        n.hasGroup = n.hasGroup || p.group;
        n.hasMask = n.hasMask || p.mask;
        parts.push_back(p);
    }
    n.children = n.active ? static_cast<std::uint32_t>(object.Children().size()) : 0;
    nodes.push_back(n);
    if (!nodes[index].active) return;  // hidden: nothing below is drawn or hit
    const auto& children = object.Children();
    for (std::uint32_t k = 0; k < children.size(); ++k) Add(*children[k], static_cast<int>(index), k);
}

void UiHitIndex::Rebuild(Canvas& canvas) {
    Clear();
    ++buildCount;
    if (RectTransform* rt = canvas.rectTransform())
        rt->ForceUpdateRectTransforms();  // catches reparenting done since the last layout
    // Room for the hidden parts too: a street showing more of its spots' UI than ever before
    // (scrolled to a fuller stretch) rebuilds in place.
    size_t objects = 0, components = 0;
    CountAll(canvas.gameObject(), objects, components);
    nodes.reserve(objects);
    parts.reserve(components);
    Add(canvas.gameObject(), -1, 0);
}

bool UiHitIndex::Prepare(Canvas& canvas) {
    if (!canvas.hasOwner() || !canvas.isActiveAndEnabled()) return false;
    canvas.Refresh();
    if (!canvas.rectTransform()) return false;
    // Nothing in any hierarchy changed shape since the last check: the picture still holds.
    if (checkedRevision != GameObject::StructureRevision() || nodes.empty()) {
        if (!Current(canvas)) Rebuild(canvas);
        checkedRevision = GameObject::StructureRevision();
    }
    ++queryStamp;
    return true;
}

void UiHitIndex::Measure(size_t i) {
    Node& n = nodes[i];
    if (n.measuredAt == queryStamp) return;
    // Only graphics that can be hit are measured, and their parents before them: a burst of
    // flying coins that no pointer can hit costs nothing here.
    if (n.parent >= 0) Measure(size_t(n.parent));
    n.measuredAt = queryStamp;
    {
        const Transform& t = n.object->transform();
        const Node* p = i == 0 ? nullptr : &nodes[size_t(n.parent)];
        n.toWorld = p ? ChildMatrix(p->toWorld, t) : t.localToWorldMatrix();
        if (n.rt) n.rect = p ? RectIn(*n.rt, p->rt ? p->rect : Rect()) : n.rt->rect();
        n.blocks = p ? p->blocks : true;
        n.clipped = p ? p->childClipped : false;
        n.clip = p ? p->childClip : Rect();
        if (n.hasGroup)
            for (std::uint32_t k = 0; k < n.partCount; ++k)
                if (const CanvasGroup* g = parts[n.partBegin + k].group; g && g->enabled())
                    n.blocks = n.blocks && g->blocksRaycasts;
        n.childClipped = n.clipped;
        n.childClip = n.clip;
        if (n.hasMask && n.rt)
            for (std::uint32_t k = 0; k < n.partCount; ++k)
                if (const RectMask2D* m = parts[n.partBegin + k].mask; m && m->enabled()) {
                    Rect r = WorldBounds(n.toWorld, n.rect);
                    n.childClip = n.childClipped ? Intersect(n.childClip, r) : r;
                    n.childClipped = true;
                }
    }
}

bool UiHitIndex::Hits(const Node& n, const Graphic& graphic, Vec2 screen) const {
    if (!graphic.enabled() || !graphic.raycastTarget || !n.blocks) return false;
    if (n.clipped && !n.clip.Contains(screen)) return false;
    // Most graphics are nowhere near the point: their bounds say so before the exact test.
    if (!NearlyInside(RoughWorldBounds(n.toWorld, n.rect), screen)) return false;
    return RectTransformUtility::RectangleContainsScreenPoint(*n.rt, n.toWorld, n.rect, screen);
}

template <class Found>
void UiHitIndex::Search(Canvas& canvas, Vec2 screen, Found found) {
    if (!Prepare(canvas)) return;
    for (size_t i = nodes.size(); i-- > 0;) {
        const Node& n = nodes[i];
        if (!n.active || !n.hasGraphic || !n.rt) continue;
        for (std::uint32_t k = n.partCount; k-- > 0;)
            if (Graphic* g = parts[n.partBegin + k].graphic; g && g->enabled() && g->raycastTarget) {
                Measure(i);
                if (Hits(n, *g, screen) && !found(g)) return;
            }
    }
}

Graphic* UiHitIndex::Topmost(Canvas& canvas, Vec2 screen) {
    Graphic* top = nullptr;
    Search(canvas, screen, [&](Graphic* g) {
        top = g;
        return false;
    });
    return top;
}

void UiHitIndex::AppendAll(Canvas& canvas, Vec2 screen, std::vector<Graphic*>& out) {
    Search(canvas, screen, [&](Graphic* g) {
        out.push_back(g);
        return true;
    });
}

}  // namespace engine
