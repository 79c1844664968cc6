// Joystick: a floating on-screen joystick. Wherever the primary pointer goes down, the base
// (joystickRT) appears centred under it; while held, the stick (stickRT) follows the pointer up
// to the base's radius and every OnValueChange listener gets the deflection, a vector inside
// the unit circle (z 0), every frame including the press frame (zero then); on release the base
// hides and no final value is sent. The base is sizeToScreenWidth of the screen wide, measured
// once before the first frame. Assumes a screen-space canvas (positions are screen pixels). The
// rectangles are the scene's; hiding the base deactivates its object, so the component belongs
// on another object.
#pragma once
#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace ZUtilities {

class Joystick : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    bool IsActive() const { return active; }
    float JoystickSize() const { return joystickSize; }
    float StickMaxDistance() const { return stickMaxDistance; }

    engine::ListenerEvent<engine::Vec3> OnValueChange;

    static void Reflect(engine::TypeBuilder<Joystick>& t);

  private:
    void Show(bool show);

    float sizeToScreenWidth = 0.1f;
    engine::Ref<engine::RectTransform> joystickRT;
    engine::Ref<engine::RectTransform> stickRT;

    bool active = false;
    bool ready = false;
    float joystickSize = 0;
    float halfJoystickSize = 0;
    float scaleFactor = 1;
    engine::Vec3 joystickStartPos{0, 0, 0};
    engine::Ref<engine::Canvas> rootCanvas;
    float stickMaxDistance = 0;
};

}  // namespace ZUtilities
