// ShowcaseSpinner: turns its object about its own axes at degreesPerSecond (Euler degrees per
// second of game time) times speed, while spinning. The showcase scene's slider sets the speed
// and a button toggles the spin, through the bound operations SetSpeed(float) and ToggleSpin().
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace showcase {

class ShowcaseSpinner : public engine::Component {
  public:
    engine::Vec3 degreesPerSecond{0, 90, 0};
    float speed = 1.f;
    bool spinning = true;

    // A speed that is not a finite number is refused with an error line.
    void SetSpeed(float s);
    void ToggleSpin() { spinning = !spinning; }

    void Update() override;

    static void Reflect(engine::TypeBuilder<ShowcaseSpinner>& t);
};

}  // namespace showcase
