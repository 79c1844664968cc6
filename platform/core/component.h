// Component: behaviour attached to a GameObject, which owns it. The engine calls the hooks:
// Awake once when the object is first active in a loaded scene, OnEnable/OnDisable as the
// component becomes active-and-enabled or stops being so, Start once before its first Update,
// Update and LateUpdate every frame while active and enabled, OnApplicationPause/Quit, and
// OnDestroy when it is removed. Routines and repeating timers started here belong to it.
#pragma once
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
struct TypeInfo;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);  // copies settings, not the owner or the lifecycle state
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    bool hasOwner() const { return owner != nullptr; }

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines: the first step runs inside this call. Refused (none) while inactive.
    RoutineHandle StartRoutine(FrameRoutine routine);
    // Stops one of this component's routines and resets the handle; a routine of another
    // component is left running (an error line).
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Calls fn after `delay` seconds, then every `period` seconds, while this component lives.
    void InvokeRepeating(std::function<void()> fn, float delay, float period);
    void CancelInvokes();

    // Takes this component out of the frame's Update calls until WakeUpdates: a component idle
    // most of the time (a burst effect between bursts, one on every city lot) then costs a frame
    // nothing. Waking one that sleeps calls its Update again from the next frame's Update phase
    // on (or this frame's, when that phase has not run yet).
    void SleepUpdates();
    void WakeUpdates();
    bool updatesAsleep() const { return asleep; }

    // Registered type of this component (set by the registry when created through it).
    const TypeInfo* typeInfo() const { return type; }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class Scene;
    friend struct TypeInfo;
    friend class Registry;
    friend class RoutineScheduler;

    // The lifecycle steps, one path each; every one is a no-op when already done.
    void NotifyAwake();      // Awake, once
    void NotifyEnabled();    // OnEnable, if enabled, active and not yet notified
    void NotifyDisabled();   // OnDisable, if OnEnable was notified
    void NotifyDestroyed();  // OnDestroy, once, if Awake ran

    GameObject* owner = nullptr;
    const TypeInfo* type = nullptr;
    // Routines of this component the scheduler holds: teardown and StopAllRoutines skip the
    // scheduler's scan when there are none, and stop it once all are found.
    uint32_t liveRoutines = 0;
    // One byte of flags, last: a derived class's first fields start in the padding after it
    // (a Transform is 8 bytes smaller than with a byte per flag).
    bool isEnabled : 1 = true;
    bool awoken : 1 = false;
    bool started : 1 = false;
    bool enableNotified : 1 = false;  // OnEnable ran without a matching OnDisable yet
    bool destroyPending : 1 = false;
    bool destroyNotified : 1 = false;  // OnDestroy ran
    bool asleep : 1 = false;           // SleepUpdates: not called by the Update phase
    bool inUpdaters : 1 = false;       // listed in its scene's Update list
};

}  // namespace engine
