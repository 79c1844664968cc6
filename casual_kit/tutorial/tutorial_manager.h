// TutorialManager: holds the designers' list of tutorial steps and makes itself the single
// instance, every frame (so the latest active manager of a scene wins). It does not run the
// steps: the game's first-run hint belongs to the level flow. The steps are plain records owned
// by the manager.
#pragma once
#include <vector>

#include "casual_kit/tutorial/tutorial_step.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ZCasualGameKit {

class TutorialManager : public engine::Component {
  public:
    using TutorialStep = ZCasualGameKit::TutorialStep;

    static inline engine::Ref<TutorialManager> Instance;

    std::vector<TutorialStep> tutorialSteps;

    void Update() override { Instance = this; }

    static void Reflect(engine::TypeBuilder<TutorialManager>& t);
};

}  // namespace ZCasualGameKit
