// Animator: plays the states of an AnimatorController on its object. Each LateUpdate (after the
// frame's routines, so a trigger set by a routine switches the state in the same frame) it takes
// the pending triggers through the controller's transitions, advances the current state by
// deltaTime x speed x the state's speed, follows "next" when a non-looping clip ends, and writes
// the clip's keyed channels to the local transforms. Becoming enabled starts again from the
// default state with no triggers pending. A trigger no transition takes stays pending until one
// does; ResetTrigger clears it. Only layer 0 exists.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace engine {

class Animator : public Component {
  public:
    Animator() = default;
    Animator(const Animator& other);  // the settings; the copy starts from its default state

    std::shared_ptr<AnimatorController> controller;
    float speed = 1.f;

    void SetController(std::shared_ptr<AnimatorController> c);
    // Reported and ignored when no transition of the controller uses the trigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Enters the state at once, at normalizedTime (0..1 of its clip); reported when unknown.
    void Play(std::string_view stateName, float normalizedTime = 0.f);

    // Empty without a state.
    const std::string& currentStateName() const;
    const AnimationClip* currentClip() const;
    // The length of the clip playing on `layer` (0 only); 0 without one.
    float GetCurrentClipLength(int layer = 0) const;
    // The current state's speed times the animator's speed.
    float GetCurrentStateSpeed(int layer = 0) const;
    // Seconds into the current state's clip over its length (past 1 for a looping clip).
    float normalizedTime() const;

    // Advances by dt seconds and applies the pose (LateUpdate does this with deltaTime).
    void Step(float dt);

    void OnEnable() override;
    // Takes the triggers set before the first frame (an object created and animated in one
    // frame), so that a routine reading the clip in the next frame sees the triggered state.
    void Start() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<Animator>& t);

  private:
    // Bindable forms (operations take their arguments by value).
    void SetTriggerByName(std::string name);
    void PlayByName(std::string name);
    const AnimatorState* State() const;
    void Enter(int index, float seconds);
    void TakeTriggers();
    void Bind();
    void ApplyPose();

    int state = -1;
    float stateTime = 0;  // seconds into the clip
    std::vector<std::string> triggers;
    std::vector<Ref<Transform>> bindings;  // one per curve of the current clip
    int boundState = -1;
};

}  // namespace engine
