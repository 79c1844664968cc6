/*
 * Binds each data member of the step record to a string name through the record builder.
 */
#include "casual_kit/tutorial/tutorial_step.h"

namespace ZCasualGameKit {

void TutorialStep::Reflect(engine::RecordBuilder<TutorialStep>& r) {
    // A new member of the struct needs its own link in this chain to be reflected. The strings
    // stand apart from the C++ names, so renaming a member does not change the name it is
    // registered under.
    r.Field("executeAfter", &TutorialStep::executeAfter)
        .Field("objectsToHighlight", &TutorialStep::objectsToHighlight)
        .Field("swipeBetweenPoints", &TutorialStep::swipeBetweenPoints)
        .Field("displayTextBubble", &TutorialStep::displayTextBubble)
        .Field("textBubbleText", &TutorialStep::textBubbleText)
        .Field("saveProgress", &TutorialStep::saveProgress)
        .Field("forceEndAfterDuration", &TutorialStep::forceEndAfterDuration)
        .Field("forceEndAfter", &TutorialStep::forceEndAfter)
        .Field("executeStepEvents", &TutorialStep::executeStepEvents)
        .Field("stepSatisfiedEvents", &TutorialStep::stepSatisfiedEvents)
        .Field("executeStepEventsAfterRestart", &TutorialStep::executeStepEventsAfterRestart)
        .Field("onStepRequestedToStart", &TutorialStep::onStepRequestedToStart)
        .Field("onStepStarted", &TutorialStep::onStepStarted)
        .Field("onStepFinished", &TutorialStep::onStepFinished);
}

}  // namespace ZCasualGameKit
