// HookScope: marks, while alive, that a hook of a component on `object` is running, so that a
// call which would free the object under its own running code (Scene::DestroyImmediate) can
// refuse. Every hook the engine calls (the lifecycle hooks, pause and quit, timers, routine
// steps, bound operations) runs inside one. Main thread only; hooks nest (an Update that
// activates another object runs that object's hooks inside), and the deepest 32 levels are
// remembered, far more than any frame reaches.
//
// EventScope marks an event's Invoke the same way by the event's address: the event lives
// inside the component that declares it, so freeing that component would free the list the
// Invoke is walking.
#pragma once
#include <cstddef>

namespace engine {

class GameObject;

class HookScope {
  public:
    explicit HookScope(const GameObject* object);
    ~HookScope();
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

    // Whether a hook of root or of an object below it is running now.
    static bool Running(const GameObject& root);
    // Whether the Invoke of an event that lies in [begin, begin + size) is running now.
    static bool EventRunningWithin(const void* begin, size_t size);
    static bool AnyEventRunning();
};

class EventScope {
  public:
    explicit EventScope(const void* event);
    ~EventScope();
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;
};

}  // namespace engine
