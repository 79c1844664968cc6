/*
 * Turns pointer events into onClick calls. The down handler latches pressed, the up handler and
 * disabling clear it, and CurrentTint reads it. Interactability is worked out afresh at each
 * query, so a group that locks mid-press also stops the click.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"

namespace engine {

TINTTOWN_COMPONENT(Button);

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("pressedTint", &Button::pressedTint)
        .Field("disabledTint", &Button::disabledTint)
        .Event("onClick", &Button::onClick)
        .Operation("Press", &Button::Press);
}

bool Button::IsInteractable() const {
    return interactable && hasOwner() && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

Color Button::CurrentTint() const {
    if (!IsInteractable()) return disabledTint;
    return pressed ? pressedTint : kWhite;
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    // A press on a locked button leaves this false, so unlocking mid-press shows no pressed tint.
    pressed = IsInteractable();
}
void Button::OnPointerUp(const PointerEventData&) {
    pressed = false;
}
void Button::OnPointerClick(const PointerEventData&) {
    Press();
}
void Button::OnDisable() {
    pressed = false;
}

}  // namespace engine
