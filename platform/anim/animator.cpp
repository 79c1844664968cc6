/*
 * Runs a small state machine and writes its pose to transforms. Step is the centre: it fires
 * pending triggers, advances the clock of the current state, may move on to the next state, then
 * poses. A state is an index into the controller, and -1 means none. Entering a state changes only
 * index and clock; the curve targets are looked up later, when ApplyPose sees that boundState
 * differs.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace engine {

TINTTOWN_COMPONENT(Animator);

namespace {
const std::string kNoState;
}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Operation("SetTrigger", &Animator::SetTriggerByName)
        .Operation("Play", &Animator::PlayByName);
}

// Triggers, clock and bindings are left at their defaults, so a copy does not write to the
// transforms the original had bound.
Animator::Animator(const Animator& other)
    : Component(other), controller(other.controller), speed(other.speed) {}

void Animator::SetTriggerByName(std::string name) {
    SetTrigger(name);
}
void Animator::PlayByName(std::string name) {
    Play(name);
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    triggers.clear();
    // The same index can mean another clip in the new controller, so boundState is cleared too and
    // the next pose looks its targets up again.
    state = -1;
    boundState = -1;
    // A negative default falls back to the first state; with no states at all, Enter rejects 0 and
    // leaves -1.
    if (controller) Enter(controller->DefaultIndex() >= 0 ? controller->DefaultIndex() : 0, 0);
}

const AnimatorState* Animator::State() const {
    if (!controller || state < 0 || state >= int(controller->states.size())) return nullptr;
    return &controller->states[size_t(state)];
}

void Animator::Enter(int index, float seconds) {
    if (!controller || index < 0 || index >= int(controller->states.size())) {
        state = -1;
        return;
    }
    state = index;
    stateTime = seconds;
}

void Animator::SetTrigger(std::string_view name) {
    if (!controller || !controller->UsesTrigger(name))
        return Fail(*this, "no trigger named \"" + std::string(name) + "\"");
    // A trigger set twice before it is taken counts once.
    if (!IsTriggerSet(name)) triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(triggers, [name](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers.begin(), triggers.end(), name) != triggers.end();
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int index = controller ? controller->IndexOf(stateName) : -1;
    if (index < 0) return Fail(*this, "no state named \"" + std::string(stateName) + "\"");
    const AnimatorState& s = controller->states[size_t(index)];
    float length = s.clip ? s.clip->duration() : 0.f;
    // Half of a 2 second clip starts at 1 second; a NaN or infinite position starts at 0.
    Enter(index, std::isfinite(normalizedTime) ? normalizedTime * length : 0.f);
}

const std::string& Animator::currentStateName() const {
    const AnimatorState* s = State();
    return s ? s->name : kNoState;
}

const AnimationClip* Animator::currentClip() const {
    const AnimatorState* s = State();
    return s ? s->clip.get() : nullptr;
}

float Animator::GetCurrentClipLength(int layer) const {
    if (layer != 0) return Fail(*this, "no layer " + std::to_string(layer) + " (only layer 0 exists)", 0);
    const AnimationClip* c = currentClip();
    return c ? c->duration() : 0.f;
}

float Animator::GetCurrentStateSpeed(int layer) const {
    if (layer != 0) return Fail(*this, "no layer " + std::to_string(layer) + " (only layer 0 exists)", 0);
    const AnimatorState* s = State();
    // Without a state the factor is 1, so the animator's own speed is returned.
    return (s ? s->speed : 1.f) * speed;
}

float Animator::normalizedTime() const {
    const AnimationClip* c = currentClip();
    float length = c ? c->duration() : 0.f;
    // The clock is not capped at the clip's end, so a 0.5 second clip held until 1 second reads 2.
    return length > 0 ? stateTime / length : 0.f;
}

void Animator::TakeTriggers() {
    // Every firing consumes a trigger, so this ends after at most triggers.size() rounds.
    for (bool fired = true; fired && !triggers.empty();) {
        fired = false;
        const std::string& current = currentStateName();
        // The controller's order decides which transition fires, not the order in which triggers
        // were set. After one fires the scan starts over, because the new state can allow other
        // transitions.
        for (const AnimatorTransition& t : controller->transitions) {
            if (!(t.FromAny() || t.from == current) || !IsTriggerSet(t.trigger)) continue;
            int to = controller->IndexOf(t.to);
            // Consumed before the target is tested, so a missing state is reported once per
            // trigger and cannot keep the loop running.
            ResetTrigger(t.trigger);
            if (to < 0) {
                Log::Error(ErrorPrefix(*this) + "transition on \"" + t.trigger + "\" to a missing state \"" +
                           t.to + "\"");
            } else {
                Enter(to, 0);
            }
            fired = true;
            break;
        }
    }
}

void Animator::Step(float dt) {
    if (!controller) return;
    if (state < 0) Enter(std::max(controller->DefaultIndex(), 0), 0);
    TakeTriggers();
    const AnimatorState* s = State();
    if (!s) return;
    const float rate = s->speed * speed;
    // A negative rate plays backwards and stops at 0. Non-finite input is skipped, since a NaN
    // would stay in the clock.
    if (std::isfinite(dt) && std::isfinite(rate)) stateTime = std::max(0.f, stateTime + dt * rate);
    if (s->clip && !s->clip->loop && stateTime >= s->clip->duration() && !s->next.empty()) {
        int next = controller->IndexOf(s->next);
        // A "next" naming the current state or an unknown one is ignored, and the last frame
        // holds.
        if (next >= 0 && next != state) {
            // The overshoot carries over: a 0.5 second clip at 0.6 starts the next state about 0.1
            // seconds in.
            float over = stateTime - s->clip->duration();
            ApplyPose();  // the last frame of the ending clip first, so its end pose is reached
            Enter(next, over);
        }
    }
    ApplyPose();
}

void Animator::Bind() {
    boundState = state;
    bindings.clear();
    const AnimationClip* c = currentClip();
    if (!c || !hasOwner()) return;
    for (const TransformCurve& curve : c->curves) {
        GameObject* target = curve.path.empty() ? &gameObject() : gameObject().FindChild(curve.path);
        if (!target) Log::Error(ErrorPrefix(*this) + "no child \"" + curve.path + "\" to animate");
        // A missing child still takes a null slot, because ApplyPose pairs bindings with curves by
        // index.
        bindings.emplace_back(target ? &target->transform() : nullptr);
    }
}

void Animator::ApplyPose() {
    const AnimationClip* c = currentClip();
    if (!c) return;
    if (boundState != state || bindings.size() != c->curves.size()) Bind();
    const float length = c->duration();
    // With a 0.5 second clip and the clock at 1.25, a loop samples at 0.25, while a clip that does
    // not loop samples at 0.5.
    float t = stateTime;
    if (length <= 0)
        t = 0;
    else if (c->loop)
        t = std::fmod(stateTime, length);
    else
        t = std::min(stateTime, length);
    for (size_t i = 0; i < c->curves.size(); ++i) {
        Transform* target = bindings[i].get();
        if (!target) continue;
        const TransformCurve& curve = c->curves[i];
        // Sample returns zero without keys, so writing an unkeyed channel would move the object to
        // its parent's origin or scale it to nothing.
        if (!curve.position.empty()) target->localPosition = AnimationClip::Sample(curve.position, t);
        if (!curve.rotation.empty()) target->localRotation = Euler(AnimationClip::Sample(curve.rotation, t));
        if (!curve.scale.empty()) target->localScale = AnimationClip::Sample(curve.scale, t);
    }
}

void Animator::OnEnable() {
    triggers.clear();
    boundState = -1;
    state = -1;
    if (controller) {
        int d = controller->DefaultIndex();
        if (d < 0 && !controller->states.empty()) {
            Log::Error(ErrorPrefix(*this) + "no default state \"" + controller->defaultState + "\"");
            d = 0;
        }
        // With no states d is still -1, and Enter leaves the animator without one.
        Enter(d, 0);
    }
}

void Animator::Start() {
    // A zero step takes triggers and writes the first pose without advancing the clock.
    Step(0.f);
}

void Animator::LateUpdate() {
    Step(Time::deltaTime());
}

}  // namespace engine
