#include "game/city/world_anchored_ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

TINTTOWN_COMPONENT(WorldAnchoredUI);

namespace {
// Far enough that no screen shows it and no pointer can reach it.
constexpr float kParked = -100000.f;
}  // namespace

void WorldAnchoredUI::Reflect(engine::TypeBuilder<WorldAnchoredUI>& t) {
    t.Field("target", &WorldAnchoredUI::target)
        .Field("screenOffset", &WorldAnchoredUI::screenOffset)
        .Field("cullCanvas", &WorldAnchoredUI::cullCanvas);
}

void WorldAnchoredUI::LateUpdate() {
    Place();
}

void WorldAnchoredUI::ShowCanvas(engine::Canvas* canvas, bool visible) {
    // Never the canvas of the rectangle's own object: switching that off would stop nothing
    // from drawing that this component does not also place.
    if (!cullCanvas || !canvas || &canvas->gameObject() == &gameObject()) return;
    if (visible && canvasCulled) {
        canvasCulled = false;
        if (whenShown) whenShown();
    }
    canvasCulled = !visible;
    if (canvas->enabled() != visible) canvas->SetEnabled(visible);
}

engine::RectTransform* WorldAnchoredUI::Rect() {
    // Looked up once: a thousand spots place their UI every frame.
    if (!rect) rect = gameObject().GetComponent<engine::RectTransform>();
    return rect.get();
}

bool WorldAnchoredUI::ScreenPlace(engine::Vec3 world, engine::Vec2& at, bool& inReach) {
    inReach = false;
    engine::RectTransform* rt = Rect();
    engine::Camera* cam = engine::Camera::main();
    if (!rt || !cam) return false;
    engine::Canvas* canvas = rt->rootCanvas();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
    const engine::Vec3 p = cam->WorldToScreenPoint(world);
    if (!(p.z > 0)) return false;
    const engine::Vec2 screen(static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
    at = (engine::Vec2(p.x, p.y) - screen * 0.5f) / scale + screenOffset;
    // In canvas units from the centre: on screen unless farther out than half the screen plus
    // the rectangle's own size (its children may stand a little outside it).
    const engine::Vec2 size = rt->rect().size();
    const engine::Vec2 reach = screen * 0.5f / scale + size * 1.5f;
    inReach = std::fabs(at.x) <= reach.x && std::fabs(at.y) <= reach.y;
    return true;
}

bool WorldAnchoredUI::InReach(engine::Vec3 world) {
    engine::Vec2 at;
    bool inReach = false;
    ScreenPlace(world, at, inReach);
    return inReach;
}

namespace {
// Narrows [lo, hi] to the reals i with a + b * i >= 0.
void KeepNonNegative(double a, double b, double& lo, double& hi) {
    if (b == 0) {
        if (a < 0) hi = lo - 1;  // never
        return;
    }
    const double at = -a / b;
    if (b > 0)
        lo = std::max(lo, at);
    else
        hi = std::min(hi, at);
}
}  // namespace

void WorldAnchoredUI::ReachRange(engine::Vec3 first, engine::Vec3 step, int count, int& lo, int& hi) {
    lo = 0;
    hi = -1;
    engine::RectTransform* rt = Rect();
    engine::Camera* cam = engine::Camera::main();
    if (!rt || !cam || count <= 0) return;
    engine::Canvas* canvas = rt->rootCanvas();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
    const engine::Vec2 screen(static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
    const engine::Vec2 reach = screen * 0.5f / scale + rt->rect().size() * 1.5f;
    // Clip coordinates are linear in i: c(i) = a + b i. In reach means depth > 0 and, per axis,
    // |ndc * screen / (2 scale) + offset| <= reach with ndc = c / w, so with w > 0 each bound is
    // a linear inequality in i.
    const engine::Mat4 vp = cam->viewProjectionMatrix();
    const engine::Vec4 a = vp * engine::Vec4(first, 1.f), b = vp * engine::Vec4(step, 0.f);
    const engine::Vec3 eye = cam->transform().position(), forward = cam->transform().forward();
    double from = 0, to = count - 1;
    KeepNonNegative(glm::dot(first - eye, forward) - 1e-6, glm::dot(step, forward), from, to);
    KeepNonNegative(a.w - 1e-6, b.w, from, to);
    for (int axis = 0; axis < 2; ++axis) {
        const double k = 2.0 * scale / screen[axis];
        const double high = (reach[axis] - screenOffset[axis]) * k,
                     low = (-reach[axis] - screenOffset[axis]) * k;
        // c <= high * w and c >= low * w
        KeepNonNegative(high * a.w - a[axis], high * b.w - b[axis], from, to);
        KeepNonNegative(a[axis] - low * a.w, b[axis] - low * b.w, from, to);
    }
    if (!(from <= to)) return;
    lo = static_cast<int>(std::max(0.0, std::ceil(from)));
    hi = static_cast<int>(std::min(static_cast<double>(count - 1), std::floor(to)));
}

void WorldAnchoredUI::Park() {
    target.Reset();
    engine::RectTransform* rt = Rect();
    if (!rt) return;
    const engine::Vec2 parked(kParked, kParked);
    if (rt->anchoredPosition() != parked) rt->SetAnchoredPosition(parked);
    ShowCanvas(rt->rootCanvas(), false);
}

void WorldAnchoredUI::SetSuspended(bool suspended) {
    SetEnabled(!suspended);
    engine::RectTransform* rt = Rect();
    if (!rt) return;
    if (!suspended) {
        Place();
        return;
    }
    const engine::Vec2 parked(kParked, kParked);
    if (rt->anchoredPosition() != parked) rt->SetAnchoredPosition(parked);
    ShowCanvas(rt->rootCanvas(), false);
}

bool WorldAnchoredUI::Place() {
    engine::RectTransform* rt = Rect();
    if (!rt || !engine::Camera::main() || !target) return false;
    engine::Canvas* canvas = rt->rootCanvas();
    auto moveTo = [rt](engine::Vec2 v) {
        // Unchanged between ticks and while the street rests: no layout pass for it.
        if (rt->anchoredPosition() != v) rt->SetAnchoredPosition(v);
    };
    engine::Vec2 at;
    bool inReach = false;
    if (!ScreenPlace(target->position(), at, inReach)) {
        moveTo(engine::Vec2(kParked, kParked));
        ShowCanvas(canvas, false);
        return false;
    }
    moveTo(at);
    if (cullCanvas) ShowCanvas(canvas, inReach);
    return true;
}
