/*
 * Registers the controller's data fields and looks up its states and triggers by linear search,
 * with a state index being a position in states and -1 meaning no state.
 */
#include "platform/anim/animator_controller.h"

#include "platform/data/data_asset.h"

namespace engine {

TINTTOWN_DATA_ASSET(AnimatorController);

void AnimatorState::Reflect(RecordBuilder<AnimatorState>& r) {
    r.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("next", &AnimatorState::next);
}

void AnimatorTransition::Reflect(RecordBuilder<AnimatorTransition>& r) {
    r.Field("from", &AnimatorTransition::from)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("to", &AnimatorTransition::to);
}

void AnimatorController::Reflect(RecordBuilder<AnimatorController>& r) {
    r.Field("defaultState", &AnimatorController::defaultState)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions);
}

// When names repeat, the first state wins, so later ones cannot be reached by name.
int AnimatorController::IndexOf(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

// An empty controller gives -1 even if defaultState is set. A default name that matches no state
// also gives -1; it does not fall back to state 0.
int AnimatorController::DefaultIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    return IndexOf(defaultState);
}

bool AnimatorController::UsesTrigger(std::string_view trigger) const {
    for (const auto& t : transitions)
        if (t.trigger == trigger) return true;
    return false;
}

}  // namespace engine
