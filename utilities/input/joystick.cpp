/*
 * Works in two units at once: Start sizes the base in canvas units and the stick's reach in screen
 * pixels, and Update clamps the drag in pixels, then converts it for listeners. Update does
 * nothing until Start has set ready, so a failed setup leaves the joystick idle.
 */
#include "utilities/input/joystick.h"

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(Joystick);

void Joystick::Reflect(engine::TypeBuilder<Joystick>& t) {
    t.Field("sizeToScreenWidth", &Joystick::sizeToScreenWidth)
        .Field("joystickRT", &Joystick::joystickRT)
        .Field("stickRT", &Joystick::stickRT);
}

void Joystick::Start() {
    if (!joystickRT || !stickRT) return engine::Fail(*this, "needs joystickRT and stickRT");
    rootCanvas = joystickRT->rootCanvas();
    if (!rootCanvas || !(rootCanvas->scaleFactor() > 0.f))
        return engine::Fail(*this, "is not under a canvas with a scale factor");
    scaleFactor = rootCanvas->scaleFactor();
    const float screenWidth = static_cast<float>(engine::Screen::width());
    joystickSize = sizeToScreenWidth * (screenWidth / scaleFactor);
    halfJoystickSize = joystickSize * 0.5f;
    joystickRT->SetSizeDelta(engine::Vec2(joystickSize, joystickSize));
    // The reach stays in pixels because pointer positions are pixels. With a 1000 pixel screen,
    // share 0.1 and scale factor 2, the base is 50 units wide and the reach is 50 pixels.
    stickMaxDistance = sizeToScreenWidth * screenWidth * 0.5f;
    ready = halfJoystickSize > 0.f;
    if (!ready) engine::Log::Error(engine::ErrorPrefix(*this) + "has no size");
}

void Joystick::Show(bool show) {
    active = show;
    if (joystickRT) joystickRT->gameObject().SetActive(show);
}

void Joystick::Update() {
    if (!ready || !joystickRT || !stickRT) return;
    const engine::Vec3 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        joystickStartPos = pointer;
        joystickRT->transform().SetPosition(joystickStartPos);
        Show(/*show=*/true);
    }
    if (!active) return;
    if (engine::Input::GetMouseButtonUp(0)) {
        Show(/*show=*/false);
        return;
    }
    engine::Vec3 d = pointer - joystickStartPos;
    const float length = glm::length(d);
    if (length > stickMaxDistance) d *= stickMaxDistance / length;
    stickRT->transform().SetPosition(joystickStartPos + d);
    // Dividing by scaleFactor turns pixels into canvas units, so full reach gives length 1: 50 / 2
    // / 25.
    OnValueChange.Invoke(d / scaleFactor / halfJoystickSize);
}

}  // namespace ZUtilities
