// LevelCompleteReward: what the level-complete screen adds to the level flow: the coins the house
// earned ("+680", its value) on the screen's label, and confetti over the spinning house when
// the screen shows (the level flow shows it kDelayToReward + kDelayToCompleteScreen after the
// house completes). The confetti stops when the street shows. Holds checked handles only.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

class LevelCompleteReward : public engine::Component {
  public:
    // Scene-set.
    engine::Ref<engine::Text> earnedTXT;
    std::vector<engine::Ref<engine::ParticleSystem>> confettiVFX;

    // "+680" for 680.
    static std::string EarnedText(float earned);
    // Called when the house is complete: the label now, the confetti with the screen.
    void OnHouseComplete(float earned);
    float LastEarned() const { return lastEarned; }

    void Start() override;
    static void Reflect(engine::TypeBuilder<LevelCompleteReward>& t);

  private:
    engine::FrameRoutine C_ThrowingConfetti();
    void StopConfetti();

    engine::Connections listeners;
    engine::RoutineField throwing;
    float lastEarned = 0;
};
