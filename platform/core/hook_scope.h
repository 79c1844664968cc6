// HookScope: marks, while alive, that a hook of a component on `object` is running, so that a
// call which would free the object under its own running code (Scene::DestroyImmediate) can
// refuse. The scene's frame phases open one around each hook they call. Main thread only; hooks
// nest (an Update that activates another object runs that object's hooks inside), and the
// deepest 32 levels are remembered, far more than any frame reaches.
#pragma once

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
};

}  // namespace engine
