/*
 * Rotates its object a little each frame in proportion to frame time, scaled by a speed that
 * SetSpeed checks before storing.
 */
#include "showcase/showcase_spinner.h"

#include <cmath>

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace showcase {

TINTTOWN_COMPONENT_NAMED(ShowcaseSpinner, "ShowcaseSpinner");

void ShowcaseSpinner::Reflect(engine::TypeBuilder<ShowcaseSpinner>& t) {
    t.Field("degreesPerSecond", &ShowcaseSpinner::degreesPerSecond)
        .Field("speed", &ShowcaseSpinner::speed)
        .Field("spinning", &ShowcaseSpinner::spinning)
        .Operation("SetSpeed", &ShowcaseSpinner::SetSpeed)
        .Operation("ToggleSpin", &ShowcaseSpinner::ToggleSpin);
}

void ShowcaseSpinner::SetSpeed(float s) {
    // NaN or infinity would spread into the rotation in Update; the earlier speed stays.
    if (!std::isfinite(s)) return engine::Fail(*this, "SetSpeed: not a finite number");
    speed = s;
}

void ShowcaseSpinner::Update() {
    if (!spinning) return;
    // 90 degrees per second at speed 2 over 0.02 s turns 3.6 degrees.
    transform().Rotate(degreesPerSecond * (speed * engine::Time::deltaTime()));
}

}  // namespace showcase
