// AnimatorController: the states of an animator and the named triggers that move between them,
// as a JSON data asset:
//   {"type": "AnimatorController", "fields": {"defaultState": "Idle",
//     "states": [{"name": "Idle", "clip": {"asset": "Animations/Idle"}},
//                {"name": "Animate", "clip": {"asset": "Animations/Pop"}, "speed": 1.5, "next": "Idle"}],
//     "transitions": [{"trigger": "Animate", "to": "Animate"}, {"from": "Animate", "trigger": "Idle", "to":
//     "Idle"}]}}
// A transition with no "from" (or "Any") leaves any state. When a state's clip does not loop and
// ends, the animator goes to the state's "next" if it names one, else holds the last frame.
// Transitions are instant. Shared and read-only once loaded.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/asset.h"
#include "platform/core/field_codec.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // none: the state holds the pose as it is
    float speed = 1.f;
    std::string next;
    static void Reflect(RecordBuilder<AnimatorState>& r);
};

struct AnimatorTransition {
    std::string from;  // empty or "Any": from every state
    std::string trigger;
    std::string to;
    bool FromAny() const { return from.empty() || from == "Any"; }
    static void Reflect(RecordBuilder<AnimatorTransition>& r);
};

class AnimatorController : public Asset {
  public:
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    // -1 when there is no such state.
    int IndexOf(std::string_view stateName) const;
    int DefaultIndex() const;
    bool UsesTrigger(std::string_view trigger) const;

    static void Reflect(RecordBuilder<AnimatorController>& r);
};

}  // namespace engine
