#include "game/city/world_anchored_ui.h"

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

void WorldAnchoredUI::Park() {
    target.Reset();
    engine::RectTransform* rt = Rect();
    if (!rt) return;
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
