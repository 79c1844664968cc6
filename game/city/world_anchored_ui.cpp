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

bool WorldAnchoredUI::Place() {
    // Looked up once: a thousand spots place their UI every frame.
    if (!rect) rect = gameObject().GetComponent<engine::RectTransform>();
    engine::RectTransform* rt = rect.get();
    engine::Camera* cam = engine::Camera::main();
    if (!rt || !cam || !target) return false;
    engine::Canvas* canvas = rt->rootCanvas();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
    const engine::Vec3 p = cam->WorldToScreenPoint(target->position());
    auto moveTo = [rt](engine::Vec2 v) {
        // Unchanged between ticks and while the street rests: no layout pass for it.
        if (rt->anchoredPosition() != v) rt->SetAnchoredPosition(v);
    };
    if (!(p.z > 0)) {
        moveTo(engine::Vec2(kParked, kParked));
        ShowCanvas(canvas, false);
        return false;
    }
    const engine::Vec2 screen(static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
    const engine::Vec2 at = (engine::Vec2(p.x, p.y) - screen * 0.5f) / scale + screenOffset;
    moveTo(at);
    if (cullCanvas) {
        // In canvas units from the centre: on screen unless farther out than half the screen
        // plus the rectangle's own size (its children may stand a little outside it).
        const engine::Vec2 size = rt->rect().size();
        const engine::Vec2 reach = screen * 0.5f / scale + size * 1.5f;
        ShowCanvas(canvas, std::fabs(at.x) <= reach.x && std::fabs(at.y) <= reach.y);
    }
    return true;
}
