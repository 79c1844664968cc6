// DragMove: turns the primary pointer's motion during a press into per-frame deltas, as a
// fraction of the screen size times `sensitivity`, and reports them to OnValueChange (z 0).
// The press frame reports nothing; every later frame of the press reports, also a zero delta,
// and the release frame still reports its delta before the press ends. Presses anywhere on the
// screen count. Idle until ChangeControlableState(true), which also takes the screen size once.
#pragma once
#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace ZUtilities {

class DragMove : public engine::Component {
  public:
    // Input is read only while on; off leaves a press in progress to end without reports.
    // "Controlable" (sic): the name the game's callers use, kept on purpose.
    void ChangeControlableState(bool on);
    void Update() override;

    bool IsControlable() const { return isControlable; }
    bool IsActive() const { return active; }

    float sensitivity = 1.f;
    engine::ListenerEvent<engine::Vec3> OnValueChange;

    static void Reflect(engine::TypeBuilder<DragMove>& t);

  private:
    bool isControlable = false;
    bool active = false;
    engine::Vec2 lastPointerPos{0, 0};
    engine::Vec2 screenSize{0, 0};
};

}  // namespace ZUtilities
