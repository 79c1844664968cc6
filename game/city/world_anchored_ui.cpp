#include "game/city/world_anchored_ui.h"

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
    t.Field("target", &WorldAnchoredUI::target).Field("screenOffset", &WorldAnchoredUI::screenOffset);
}

void WorldAnchoredUI::LateUpdate() {
    Place();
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
    if (!(p.z > 0)) {
        rt->SetAnchoredPosition(engine::Vec2(kParked, kParked));
        return false;
    }
    const engine::Vec2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    rt->SetAnchoredPosition((engine::Vec2(p.x, p.y) - centre) / scale + screenOffset);
    return true;
}
