// TutorialStep (TutorialManager::TutorialStep): the designers' description of one tutorial step:
// its delay, what to highlight, the swipe hint and text bubble, how it ends, and the event relays
// that describe when it may start and when it is satisfied. A plain record held in scene data; no
// code of the game reads or runs it, and none of its events is fired by the kit.
#pragma once
#include <string>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/listener_event.h"
#include "platform/core/transform.h"
#include "utilities/events/listen_to_event.h"

namespace ZCasualGameKit {

struct TutorialStep {
    float executeAfter = 0;  // seconds between the request to start and the start
    std::vector<engine::Ref<engine::GameObject>> objectsToHighlight;
    std::vector<engine::Ref<engine::Transform>> swipeBetweenPoints;
    bool displayTextBubble = false;
    std::string textBubbleText;
    bool saveProgress = true;
    bool forceEndAfterDuration = false;
    float forceEndAfter = 0;  // seconds
    // Coming from the previous step: events that must fire while the step waits, for it to start.
    std::vector<ZUtilities::ListenToEvent> executeStepEvents;
    // Events that must fire while the step runs, for it to finish.
    std::vector<ZUtilities::ListenToEvent> stepSatisfiedEvents;
    // Restarted at this step: events that must fire while the step waits, for it to start.
    std::vector<ZUtilities::ListenToEvent> executeStepEventsAfterRestart;
    engine::ListenerEvent<> onStepRequestedToStart;
    engine::ListenerEvent<> onStepStarted;
    engine::ListenerEvent<> onStepFinished;

    static void Reflect(engine::RecordBuilder<TutorialStep>& r);
};

}  // namespace ZCasualGameKit
