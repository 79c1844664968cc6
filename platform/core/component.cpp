/*
 * Moves a component through its lifecycle in steps guarded by flags, and passes its routines and
 * timers on to whoever runs them. SetEnabled ends in the same NotifyEnabled and NotifyDisabled
 * steps that carry the guards. Each step sets its flag before calling the hook, so a hook that
 * triggers the same step again does not run twice. Routines go to the current scheduler; timers,
 * queued starts and the update list belong to the owner's scene, so those calls first check that
 * there is one.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/hook_scope.h"
#include "platform/core/log.h"
#include "platform/core/programmer_error.h"
#include "platform/core/registry.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"

namespace engine {

// The owner, the routine count and the other flags keep their defaults, so a copy of a started
// component still gets its own Awake and Start, and a copy of a sleeping one is awake.
Component::Component(const Component& other) : Object(other), type(other.type), isEnabled(other.isEnabled) {}

Component::~Component() {
    if (liveRoutines > 0)
        if (auto* s = RoutineScheduler::Current()) s->StopAllOf(this);
}

Transform& Component::transform() const {
    return owner->transform();
}

bool Component::isActiveAndEnabled() const {
    return owner && isEnabled && owner->activeInHierarchy();
}

void Component::SleepUpdates() {
    if (asleep) return;
    asleep = true;
    if (owner && owner->scene()) owner->scene()->NoteUpdaterAsleep();
}

void Component::WakeUpdates() {
    if (!asleep) return;
    asleep = false;
    // A component woken while still listed must not be added again, or it would be in the list
    // twice.
    if (!inUpdaters && owner && owner->scene()) owner->scene()->ListUpdater(this);
}

void Component::SetEnabled(bool enable) {
    if (isEnabled == enable) return;
    isEnabled = enable;
    if (enable && owner && owner->scene()) owner->scene()->MarkStartsPending();
    // Before Awake, or on an inactive object, only the flag changes; NotifyEnabled reads it when
    // it is called later.
    if (!owner || !owner->scene() || !owner->activeInHierarchy() || !awoken) return;
    if (enable)
        NotifyEnabled();
    else
        NotifyDisabled();
}

void Component::NotifyAwake() {
    if (awoken) return;
    awoken = true;
    const HookScope hook(owner);
    Awake();
}

void Component::NotifyEnabled() {
    if (enableNotified || !isEnabled || !owner || !owner->activeInHierarchy()) return;
    enableNotified = true;
    // A component that has already started is not queued again when it is re-enabled.
    if (!started && owner->scene()) owner->scene()->QueueStart(this);
    const HookScope hook(owner);
    OnEnable();
}

void Component::NotifyDisabled() {
    // Tests only whether OnEnable was notified, because SetEnabled has already cleared isEnabled
    // by the time it calls this.
    if (!enableNotified) return;
    enableNotified = false;
    const HookScope hook(owner);
    OnDisable();
}

void Component::NotifyDestroyed() {
    if (!awoken || destroyNotified) return;
    destroyNotified = true;
    const HookScope hook(owner);
    OnDestroy();
}

RoutineHandle Component::StartRoutine(FrameRoutine routine) {
    RoutineScheduler* s = RoutineScheduler::Current();
    if (!s) {
        return ProgrammerError(
            ErrorPrefix(*this) + "StartRoutine with no frame loop running; create an Engine first",
            RoutineHandle{});
    }
    if (!owner || !owner->activeInHierarchy() || destroyPending || owner->destroyPending())
        return Fail(*this,
                    "Coroutine couldn't be started because the game object '" +
                        (owner ? owner->name() : std::string("?")) + "' is inactive!",
                    RoutineHandle{});
    return s->Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    RoutineScheduler* s = RoutineScheduler::Current();
    // A running routine of another component keeps its handle too: this returns before the Reset
    // below.
    if (s && s->IsRunning(handle) && s->OwnerOf(handle.slot) != this) {
        return ProgrammerError(ErrorPrefix(*this) +
                               "StopRoutine was given a routine of another component; it goes on (call "
                               "StopRoutine on the component that started it)");
    }
    if (s) s->Stop(handle);
    handle.Reset();
}

void Component::StopAllRoutines() {
    if (liveRoutines == 0) return;
    if (auto* s = RoutineScheduler::Current()) s->StopAllOf(this);
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
    Scene* scene = owner ? owner->scene() : nullptr;
    // Checked before fn, so an empty fn outside a scene still reports the error, while inside one
    // it is ignored.
    if (!scene)
        return ProgrammerError(ErrorPrefix(*this) +
                               "InvokeRepeating needs the component on an object in a scene; call it after "
                               "AddComponent on a scene object");
    if (!fn) return;
    scene->AddTimer(this, std::move(fn), delay, period);
}

void Component::CancelInvokes() {
    if (owner && owner->scene()) owner->scene()->CancelTimers(this);
}

}  // namespace engine
