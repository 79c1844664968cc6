/*
 * Turns button presses, slider moves and clicks into calls on the objects linked by the scene.
 * Start sets up the timed bursts and the slider's listener; after that, control comes in through
 * the bound operations, the listener and the click test in Update. A click and a button both end
 * in Burst, while the timer plays the particles directly. Every reference is tested where it is
 * used, so a scene may link only some of them.
 */
#include "showcase/showcase_controls.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_panel.h"

namespace showcase {

TINTTOWN_COMPONENT_NAMED(ShowcaseControls, "ShowcaseControls");

void ShowcaseControls::Reflect(engine::TypeBuilder<ShowcaseControls>& t) {
    t.Field("spinner", &ShowcaseControls::spinner)
        .Field("speedSlider", &ShowcaseControls::speedSlider)
        .Field("speedTXT", &ShowcaseControls::speedTXT)
        .Field("paintTarget", &ShowcaseControls::paintTarget)
        .Field("palette", &ShowcaseControls::palette)
        .Field("burstVFX", &ShowcaseControls::burstVFX)
        .Field("popSFX", &ShowcaseControls::popSFX)
        .Field("controlsUIE", &ShowcaseControls::controlsUIE)
        .Field("autoBurstFirst", &ShowcaseControls::autoBurstFirst)
        .Field("autoBurstEvery", &ShowcaseControls::autoBurstEvery)
        .Operation("NextColor", &ShowcaseControls::NextColor)
        .Operation("Burst", &ShowcaseControls::Burst)
        .Operation("TogglePanel", &ShowcaseControls::TogglePanel);
}

void ShowcaseControls::Start() {
    if (autoBurstEvery > 0 && burstVFX) {
        // The timer keeps its own copy of the handle and tests it at each repeat, so an effect
        // destroyed meanwhile is skipped, and a burstVFX assigned after Start does not reach it.
        engine::Ref<engine::ParticleSystem> vfx = burstVFX;
        InvokeRepeating(
            [vfx] {
                if (vfx) vfx->Play();
            },
            autoBurstFirst, autoBurstEvery);
    }
    if (!speedSlider) return;
    // Scoped: the slider may outlive these controls.
    speedListener.Add(speedSlider->onValueChanged.AddListener([this](float v) {
        if (spinner) spinner->SetSpeed(v);
        ShowSpeed(v);
    }));
    // The listener hears only later changes, so the slider's present value is applied by hand; it
    // replaces the speed the spinner was set up with.
    if (spinner) spinner->SetSpeed(speedSlider->value());
    ShowSpeed(speedSlider->value());
}

void ShowcaseControls::ShowSpeed(float speed) {
    // Rounds to one decimal: 1.26 becomes 12.6, then 13, then 1.3.
    if (speedTXT) speedTXT->text = "Speed " + engine::ToText(std::round(speed * 10.f) / 10.f) + "x";
}

void ShowcaseControls::NextColor() {
    if (!paintTarget || palette.empty()) return engine::Fail(*this, "NextColor: no target or no palette");
    engine::Material* m = paintTarget->material();  // the renderer's own instance
    // Leaves before the index moves, so no color is skipped.
    if (!m) return;
    // From -1 the first call gives 0; three colors then run 0, 1, 2, 0. The remainder uses the
    // current size, so the index stays in range after the palette changes.
    shownColor = (shownColor + 1) % int(palette.size());
    m->SetColor(palette[size_t(shownColor)]);
}

void ShowcaseControls::BurstAt(engine::Vec3 world) {
    if (!burstVFX) return;
    // The effect stays where it was moved, so later button and timed bursts play there too.
    burstVFX->transform().SetPosition(world);
    Burst();
}

void ShowcaseControls::Burst() {
    if (burstVFX) burstVFX->Play();
    if (popSFX) popSFX->PlayOneShot(popSFX->clip());
}

void ShowcaseControls::TogglePanel() {
    // isVisible gives the requested state, so a second press during a hide brings the panel back.
    if (controlsUIE) controlsUIE->ChangeVisibility(!controlsUIE->isVisible());
}

void ShowcaseControls::Update() {
    if (!engine::Input::GetMouseButtonDown(0) || engine::EventSystem::IsPointerOverGameObject()) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::pointerPosition()), hit))
        BurstAt(hit.point);
}

}  // namespace showcase
