/*
 * Works out rectangles from anchors, pivot and sizeDelta, and keeps the Transform's local x and y
 * in step with anchoredPosition. Sizes are computed on demand up the parent chain, while positions
 * are written by ApplyPosition. Code may also move the Transform directly: SyncFromTransform
 * notices that the position differs from lastWritten and adopts it as a new anchoredPosition.
 * Setters that change geometry therefore sync self and subtree first, change the value, and then
 * lay the subtree out again.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace engine {

TINTTOWN_COMPONENT(RectTransform);

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMinValue)
        .Field("anchorMax", &RectTransform::anchorMaxValue)
        .Field("pivot", &RectTransform::pivotValue)
        .Field("sizeDelta", &RectTransform::sizeDeltaValue)
        .Field("anchoredPosition", &RectTransform::anchoredValue);
}

void RectTransform::Awake() {
    ApplyPosition();
}

RectTransform* RectTransform::parentRect() const {
    if (!hasOwner()) return nullptr;
    // hadParentRect tells a remembered "no parent rectangle" from a Ref whose target has since
    // died; only the second needs a new lookup.
    if (parentRectRevision == GameObject::StructureRevision() && (parentRectSeen || !hadParentRect))
        return parentRectSeen.get();
    GameObject* p = gameObject().Parent();
    RectTransform* found = p ? p->GetComponent<RectTransform>() : nullptr;
    parentRectSeen = found;
    hadParentRect = found != nullptr;
    parentRectRevision = GameObject::StructureRevision();
    return found;
}

Canvas* RectTransform::rootCanvas() const {
    if (!hasOwner()) return nullptr;
    // Asked at every rectangle query: walk the parents only when the hierarchy changed.
    if (rootCanvasRevision == GameObject::StructureRevision() && rootCanvasSeen) return rootCanvasSeen.get();
    Canvas* found = nullptr;
    // Goes on to the top and keeps the last one found, so nested canvases yield the outermost. The
    // object's own canvas counts too.
    for (GameObject* g = &gameObject(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    rootCanvasSeen = found;
    rootCanvasRevision = GameObject::StructureRevision();
    return found;
}

Rect RectTransform::ParentRect() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect();
}

Rect RectTransform::rect() const {
    if (Canvas* canvas = rootCanvas()) canvas->Refresh();  // follow a screen change at once
    return LocalRect();
}

Rect RectTransform::LocalRect() const {
    // Up the parents without refreshing the canvas again at every level: one look is enough.
    RectTransform* p = parentRect();
    // The anchors take a share of the parent and sizeDelta is added: a 1080 wide parent, anchors 0
    // to 1 and sizeDelta -40 give 1040. With equal anchors the size is just sizeDelta.
    Vec2 size = (p ? p->LocalRect().size() : Vec2(0)) * (anchorMaxValue - anchorMinValue) + sizeDeltaValue;
    // The pivot is the local origin: width 200 with pivot 0.25 runs from -50 to 150.
    return Rect(-pivotValue.x * size.x, -pivotValue.y * size.y, size.x, size.y);
}

Vec2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    Vec2 lo = pr.min() + pr.size() * anchorMinValue;
    Vec2 hi = pr.min() + pr.size() * anchorMaxValue;
    // The point between the anchors that anchoredPosition is measured from, in the parent's local
    // space.
    return lo + (hi - lo) * pivotValue;
}

void RectTransform::SyncFromTransform() const {
    // Before the first layout the local position was not written here, so a difference would mean
    // nothing.
    if (!laidOut || !hasOwner()) return;
    Vec2 local(transform().localPosition);
    if (local == lastWritten) return;
    anchoredValue = local - AnchorReference();
    lastWritten = local;
}

void RectTransform::ApplyPosition() {
    if (!hasOwner()) return;
    // First, or a direct move of the Transform would be overwritten by the old anchoredPosition.
    SyncFromTransform();
    Vec2 p = AnchorReference() + anchoredValue;
    Transform& t = transform();
    t.localPosition.x = p.x;
    t.localPosition.y = p.y;
    lastWritten = p;
    laidOut = true;
}

void RectTransform::ApplyLayoutRecursive() {
    ApplyPosition();
    if (!hasOwner()) return;
    // The walk does not pass through a child without a RectTransform, so whatever lies below such
    // a child is not laid out here.
    for (auto& child : gameObject().Children())
        if (auto* rt = child->GetComponent<RectTransform>()) rt->ApplyLayoutRecursive();
}

namespace {
// Takes in direct moves of the subtree while the old geometry still stands.
void SyncSubtree(const GameObject& g) {
    // anchoredPosition() is called for its side effect. After the resize the same local position
    // would be measured from a different anchor reference and give a wrong anchoredPosition.
    for (auto& child : g.Children())
        if (auto* rt = child->GetComponent<RectTransform>()) {
            (void)rt->anchoredPosition();
            SyncSubtree(*child);
        }
}
}  // namespace

void RectTransform::ForceUpdateRectTransforms() {
    ApplyLayoutRecursive();
}

Vec2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredValue;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    anchoredValue = v;
    if (!hasOwner()) return;
    lastWritten = Vec2(transform().localPosition);  // nothing to adopt: v replaces it
    laidOut = true;
    ApplyPosition();
}

// Setters that change sizes: adopt direct moves first, then lay out self and children.
#define TINTTOWN_RESIZE(body)                  \
    SyncFromTransform();                       \
    if (hasOwner()) SyncSubtree(gameObject()); \
    body;                                      \
    ApplyLayoutRecursive()

void RectTransform::SetAnchorMin(Vec2 v) {
    TINTTOWN_RESIZE(anchorMinValue = v);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    TINTTOWN_RESIZE(anchorMaxValue = v);
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    TINTTOWN_RESIZE(anchorMinValue = min; anchorMaxValue = max);
}
void RectTransform::SetPivot(Vec2 v) {
    // anchoredPosition stays, so the rectangle itself shifts: at width 100 with point anchors,
    // going from pivot 0 to 1 moves it 100 to the left.
    TINTTOWN_RESIZE(pivotValue = v);
}
void RectTransform::SetSizeDelta(Vec2 v) {
    TINTTOWN_RESIZE(sizeDeltaValue = v);
}

Vec2 RectTransform::offsetMin() const {
    // The lower left corner relative to the lower left anchor; the parent's size cancels out.
    return anchoredPosition() - sizeDeltaValue * pivotValue;
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDeltaValue * (Vec2(1) - pivotValue);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    // Moves the pivot just enough to hold the opposite corner still. With sizeDelta 100, pivot 0.5
    // and position 0, setting -30 gives d = 20, position 10 and sizeDelta 80, so offsetMax stays
    // 50.
    Vec2 ap = anchoredPosition() + d * (Vec2(1) - pivotValue);
    TINTTOWN_RESIZE(sizeDeltaValue -= d; anchoredValue = ap);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    // The mirror case: from the same start, setting 70 gives position 10 and sizeDelta 120, and
    // offsetMin stays -50.
    Vec2 ap = anchoredPosition() + d * pivotValue;
    TINTTOWN_RESIZE(sizeDeltaValue += d; anchoredValue = ap);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    float parentSize = ParentRect().size()[i];
    Vec2 sd = sizeDeltaValue;
    // LocalRect's formula solved for sizeDelta: size 300 in a 1080 wide parent with anchors 0 to 1
    // needs -780.
    sd[i] = size - parentSize * (anchorMaxValue[i] - anchorMinValue[i]);
    SetSizeDelta(sd);
}

#undef TINTTOWN_RESIZE

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    // Order: bottom left, top left, top right, bottom right.
    return {Vec3(r.xMin(), r.yMin(), 0), Vec3(r.xMin(), r.yMax(), 0), Vec3(r.xMax(), r.yMax(), 0),
            Vec3(r.xMax(), r.yMin(), 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    if (!hasOwner()) return GetLocalCorners();
    // Lay out the chain from the top so the world matrix reflects the layout values.
    std::vector<RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->parentRect())
        if (!r->laidOut) chain.push_back(const_cast<RectTransform*>(r));
    // Collected from this object upwards, so the reverse order places parents before children.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyPosition();
    auto c = GetLocalCorners();
    Mat4 m = transform().localToWorldMatrix();
    for (auto& p : c) p = Vec3(m * Vec4(p, 1));
    return c;
}

Rect RectTransform::GetWorldRect() const {
    auto c = GetWorldCorners();
    // Rotation or a negative scale can put any corner at an extreme, so all four are compared; the
    // result is the enclosing upright box.
    Vec2 lo(c[0]), hi(c[0]);
    for (auto& p : c) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace engine
