#include "game/ambient/rotator.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

TINTTOWN_COMPONENT(Rotator);

void Rotator::Reflect(engine::TypeBuilder<Rotator>& t) {
    t.Field("EulerAngles", &Rotator::EulerAngles);
}

void Rotator::Update() {
    // Post-multiplied, so the turn is about the object's own axes (z, then x, then y).
    transform().Rotate(EulerAngles * engine::Time::deltaTime());
}
