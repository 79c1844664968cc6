/*
 * Registers the component and exposes its step list by name to the type builder.
 */
#include "casual_kit/tutorial/tutorial_manager.h"

namespace ZCasualGameKit {

void TutorialManager::Reflect(engine::TypeBuilder<TutorialManager>& t) {
    t.Field("tutorialSteps", &TutorialManager::tutorialSteps);
}

TINTTOWN_COMPONENT(TutorialManager);

}  // namespace ZCasualGameKit
