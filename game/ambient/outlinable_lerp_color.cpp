/*
 * Pulses the collected renderers between two colors through a chain of routines. OnEnable gathers
 * the renderers once and starts the first sweep; C_LerpingColor blends frame by frame through
 * SetColor, then starts its successor with the colors swapped. lerpingEnumerator holds the handle
 * of that first sweep, and lerpingStarted, once set, is not cleared.
 */
#include "game/ambient/outlinable_lerp_color.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/timed_phase.h"

TINTTOWN_COMPONENT(OutlinableLerpColor);

void OutlinableLerpColor::Reflect(engine::TypeBuilder<OutlinableLerpColor>& t) {
    t.Field("color1", &OutlinableLerpColor::color1)
        .Field("color2", &OutlinableLerpColor::color2)
        .Field("speed", &OutlinableLerpColor::speed);
}

void OutlinableLerpColor::OnEnable() {
    if (!initialized) {
        // Renderers inactive at this moment stay out of the pulse, since the list is filled once.
        for (engine::Renderer* r :
             gameObject().GetComponentsInChildren<engine::Renderer>(/*includeInactive=*/false))
            renderers.emplace_back(r);
        initialized = true;
        // Written as a negation so that a NaN speed is reported too.
        if (!(speed > 0))
            engine::Log::Error(engine::ErrorPrefix(*this) + "speed must be above 0, got " +
                               engine::ToText(speed) + "; the colors change once per frame");
    }
    if (lerpingStarted) {
        // Only the first enabling pulses; this one just makes sure the first sweep is over.
        engine::RoutineHandle first = lerpingEnumerator;
        StopRoutine(first);
        return;
    }
    lerpingEnumerator = StartRoutine(C_LerpingColor(color1, color2));
    lerpingStarted = true;
}

void OutlinableLerpColor::OnDisable() {
    if (!lerpingStarted) return;
    engine::RoutineHandle first = lerpingEnumerator;  // a copy: the field stays set
    StopRoutine(first);
}

void OutlinableLerpColor::SetColor(engine::Color c) {
    for (const auto& r : renderers)
        if (r)
            if (engine::Material* m = r->material()) m->color = c;
}

engine::FrameRoutine OutlinableLerpColor::C_LerpingColor(engine::Color startColor, engine::Color endColor) {
    // Read once per sweep, so a changed speed counts from the next one.
    const float duration = speed;
    for (auto phase = engine::TimedPhase::Begin(duration); phase.Running(); co_await engine::NextFrame{})
        SetColor(engine::LerpColor(startColor, endColor, phase.Progress()));  // clamps
    // The loop ends without drawing the finished phase, so the exact end color, where the next
    // sweep begins, is set here.
    SetColor(endColor);
    // A sweep of no length would start the next one inside this step, forever.
    if (!(duration > 0)) co_await engine::NextFrame{};
    StartRoutine(C_LerpingColor(endColor, startColor));
}
