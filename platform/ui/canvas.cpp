/*
 * Keeps screen-space canvases sized to the screen and hands them out in draw order. Awake puts a
 * canvas in one file-level list, while OnEnable and OnDisable maintain a second list of the
 * enabled ones; entries whose canvas is gone are dropped when a list is next collected. RefreshAll
 * walks the sorted, active root canvases and calls Refresh, which compares the screen revision and
 * settings with those of the last layout and goes on to Layout only when the screen or the scale
 * differs.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace engine {

TINTTOWN_COMPONENT(Canvas);

namespace {
struct Registered {
    Ref<Canvas> canvas;
    uint64_t order;
};
std::vector<Registered> registered;
std::vector<Ref<Canvas>> awake;  // every canvas awoken in a scene, enabled or not
uint64_t nextRegistration = 1;

// Starts at the parent, so the canvas does not find itself; whether an ancestor canvas is enabled
// is not tested here.
bool IsRootCanvas(const Canvas& c) {
    for (GameObject* g = c.gameObject().Parent(); g; g = g->Parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}
}  // namespace

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactorValue)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

// With reference 1080 x 1920, screen 1080 x 2400 and match 0.5, the ratios are 1 and 1.25 and the
// result is sqrt(1.25), about 1.118. The negated test also sends NaN sizes to the fallback of 1,
// and keeps zero and negative values away from log.
float Canvas::ScaleForScreen(Vec2 screen, Vec2 reference, float match) {
    if (!(reference.x > 0 && reference.y > 0 && screen.x > 0 && screen.y > 0)) return 1.f;
    float m = Clamp01(match);
    return std::exp((1 - m) * std::log(screen.x / reference.x) + m * std::log(screen.y / reference.y));
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactorValue > 0 ? scaleFactorValue : 1.f;
    return ScaleForScreen(Vec2(Screen::width(), Screen::height()), referenceResolution, matchWidthOrHeight);
}

Rect Canvas::pixelRect() const {
    return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

RectTransform* Canvas::rectTransform() const {
    return hasOwner() ? gameObject().GetComponent<RectTransform>() : nullptr;
}

// The RectTransform has to exist before Refresh, because Layout does nothing without one while
// Refresh still records the screen as laid out.
void Canvas::Awake() {
    awake.emplace_back(this);
    if (!rectTransform()) gameObject().AddComponent<RectTransform>();
    Refresh();
    EventSystem::EnsureInstalled();
}

void Canvas::OnEnable() {
    // A fresh number on each enable puts a re-enabled canvas after the others of equal
    // sortingOrder.
    registration = nextRegistration++;
    registered.push_back({Ref<Canvas>(this), registration});
}

void Canvas::OnDisable() {
    std::erase_if(registered, [this](const Registered& r) { return r.order == registration || !r.canvas; });
}

void Canvas::CollectCanvases(std::vector<Canvas*>& out) {
    out.clear();
    std::erase_if(awake, [](const Ref<Canvas>& c) { return !c; });
    for (const Ref<Canvas>& c : awake) out.push_back(c.get());
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    CollectActiveCanvases(out);
    return out;
}

void Canvas::CollectActiveCanvases(std::vector<Canvas*>& out) {
    out.clear();
    // Must come before the sort, whose comparison dereferences both canvases.
    std::erase_if(registered, [](const Registered& r) { return !r.canvas; });
    // Draw order: sortingOrder, then registration. An insertion sort: a handful of canvases,
    // nearly always already in order, and no temporary buffer.
    auto before = [](const Registered& a, const Registered& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.order < b.order;
    };
    // Sorting orders 0, 5, 2 take one swap, and the list itself stays sorted for the next call.
    for (size_t i = 1; i < registered.size(); ++i)
        for (size_t j = i; j > 0 && before(registered[j], registered[j - 1]); --j)
            std::swap(registered[j], registered[j - 1]);
    for (auto& r : registered)
        if (r.canvas->isActiveAndEnabled() && r.canvas->isRootCanvas()) out.push_back(r.canvas.get());
}

void Canvas::RefreshAll() {
    static std::vector<Canvas*> canvases;  // reused: this runs every frame
    CollectActiveCanvases(canvases);
    for (Canvas* c : canvases) c->Refresh();
}

void Canvas::Refresh() {
    if (!hasOwner()) return;
    if (laidOutRevision == Screen::revision() && laidOutMode == scaleMode &&
        laidOutReference == referenceResolution && laidOutMatch == matchWidthOrHeight &&
        laidOutConstant == scaleFactorValue)
        return;
    laidOutMode = scaleMode;
    laidOutReference = referenceResolution;
    laidOutMatch = matchWidthOrHeight;
    laidOutConstant = scaleFactorValue;
    float s = scaleFactor();
    // Changed settings can still give the same scale, such as a new scaleFactorValue under
    // ScaleWithScreenSize, and then no layout is needed.
    if (laidOutRevision == Screen::revision() && laidOutScale == s) return;
    laidOutRevision = Screen::revision();  // first, so the layout below does not come back here
    laidOutScale = s;
    if (isRootCanvas()) Layout();
}

bool Canvas::isRootCanvas() {
    // Asked for every canvas several times a frame: walk the parents only when the hierarchy
    // changed (a reparenting, or a canvas added or destroyed above).
    if (rootRevision != GameObject::StructureRevision()) {
        root = IsRootCanvas(*this);
        rootRevision = GameObject::StructureRevision();
    }
    return root;
}

// At scale 2 on a 1080 x 1920 screen the size becomes 540 x 960 units, centred at pixel (540,
// 960). The rectangle's setters lay out at once, so values that already match are skipped.
void Canvas::Layout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float s = laidOutScale;
    Vec2 screen(Screen::width(), Screen::height());
    Transform& t = transform();
    t.localScale = Vec3(s, s, s);
    t.localRotation = Identity();
    if (rt->anchorMin() != Vec2(0) || rt->anchorMax() != Vec2(0)) rt->SetAnchors(Vec2(0), Vec2(0));
    if (rt->pivot() != Vec2(0.5f)) rt->SetPivot(Vec2(0.5f));
    if (rt->sizeDelta() != screen / s) rt->SetSizeDelta(screen / s);
    Vec3 p = t.position();
    t.SetPosition(Vec3(screen * 0.5f, p.z));
    rt->ForceUpdateRectTransforms();  // takes the new position in as the canvas's own
}

}  // namespace engine
