// Button: a clickable UI element. A click (press and release on it, see pointer_handlers.h)
// invokes onClick while the button is interactable, active and enabled, and no CanvasGroup above
// turns interaction off. onClick's persistent calls come from scene data:
//   "onClick": [{"target": {"ref": "levelFlow/LevelManager"}, "operation": "SelectCustomization", "args":
//   [2]}]
// The draw list tints the Image on the button's object while it is pressed or disabled.
#pragma once
#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/ui/pointer_handlers.h"

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  public:
    bool interactable = true;
    ListenerEvent<> onClick;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, active and enabled, and not locked by a CanvasGroup.
    bool IsInteractable() const;
    bool isPressed() const { return pressed; }
    // The color multiplier for its image now (white, pressed or disabled tint).
    Color CurrentTint() const;
    // What a click does, for code and the autoplay bot: onClick when interactable.
    void Press();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Button>& t);

  private:
    bool pressed = false;
};

}  // namespace engine
