/*
 * Tracks one press at a time: the button going down stores the pointer position, and each later
 * frame sends the step since the previous frame to the listeners. Nothing happens until
 * ChangeControlableState turns it on, which must come first because it also supplies the screen
 * size the steps are divided by.
 */
#include "utilities/input/drag_move.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/input/screen.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(DragMove);

void DragMove::Reflect(engine::TypeBuilder<DragMove>& t) {
    t.Field("sensitivity", &DragMove::sensitivity)
        .Operation("ChangeControlableState", &DragMove::ChangeControlableState);
}

void DragMove::ChangeControlableState(bool on) {
    isControlable = on;
    if (!on) {
        active = false;
        return;
    }
    screenSize = engine::Vec2(static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
}

void DragMove::Update() {
    if (!isControlable) return;
    if (active) {
        const engine::Vec2 p = engine::Input::pointerPosition();
        // A zero-sized screen (a minimized window) must not turn a drag into infinities.
        const engine::Vec2 size(std::max(screenSize.x, 1.f), std::max(screenSize.y, 1.f));
        // Each axis is divided by its own screen dimension: 50 pixels right on a 1000 pixel wide
        // screen gives x 0.05 at sensitivity 1.
        const engine::Vec2 delta = (p - lastPointerPos) / size * sensitivity;
        lastPointerPos = p;
        OnValueChange.Invoke(engine::Vec3(delta.x, delta.y, 0.f));
        if (engine::Input::GetMouseButtonUp(0)) active = false;
    } else if (engine::Input::GetMouseButtonDown(0)) {
        active = true;
        lastPointerPos = engine::Input::pointerPosition();
    }
}

}  // namespace ZUtilities
