/*
 * Shows what a finished house earned and celebrates it with confetti. Start connects two triggers:
 * the level's completion event fills the label at once and schedules the particles, and the
 * camera's city event ends them. Both paths go through the `throwing` routine, so a newer event
 * cancels a throw still waiting.
 */
#include "game/makeover/level_complete_reward.h"

#include "game/camera/main_camera_controller.h"
#include "game/makeover/house.h"
#include "game/makeover/level_manager.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text_label.h"
#include "utilities/helpers/yielders.h"

std::string LevelCompleteReward::EarnedText(float earned) {
    return "+" + engine::ToText(earned);
}

void LevelCompleteReward::Start() {
    LevelManager* level = LevelManager::Instance.get();
    if (!level) return engine::Fail(*this, "no LevelManager to reward");
    engine::Ref<LevelCompleteReward> self(this);
    // The level manager keeps its current house until the hand-over to the city, so the value can
    // be read here whichever completion listener runs first.
    listeners.Add(level->HouseCompleted.AddListener([self] {
        LevelCompleteReward* reward = self.get();
        LevelManager* flow = LevelManager::Instance.get();
        House* house = flow ? flow->GetCurrentHouse() : nullptr;
        if (reward) reward->OnHouseComplete(house ? house->GetHouseValue() : 0.f);
    }));
    if (MainCameraController* cam = MainCameraController::Instance.get())
        listeners.Add(cam->OnCityShow.AddListener([self] {
            if (LevelCompleteReward* reward = self.get()) reward->StopConfetti();
        }));
}

void LevelCompleteReward::OnHouseComplete(float earned) {
    lastEarned = earned;
    if (engine::Text* label = earnedTXT.get()) label->text = EarnedText(earned);
    StopRoutine(throwing);
    throwing = StartRoutine(C_ThrowingConfetti());
}

engine::FrameRoutine LevelCompleteReward::C_ThrowingConfetti() {
    // Matches the two successive waits in LevelManager::C_OnHouseComplete; a further wait added
    // there would make the confetti start before the screen.
    co_await ZUtilities::Yielders::GetWaitForSeconds(LevelManager::kDelayToReward +
                                                     LevelManager::kDelayToCompleteScreen);
    for (auto& c : confettiVFX)
        if (engine::ParticleSystem* p = c.get()) p->Play();
}

void LevelCompleteReward::StopConfetti() {
    // Cancelled first, because a throw still in its delay would otherwise start over the street.
    StopRoutine(throwing);
    for (auto& c : confettiVFX)
        if (engine::ParticleSystem* p = c.get()) p->Stop();
}

void LevelCompleteReward::Reflect(engine::TypeBuilder<LevelCompleteReward>& t) {
    t.Field("earnedTXT", &LevelCompleteReward::earnedTXT)
        .Field("confettiVFX", &LevelCompleteReward::confettiVFX);
}

TINTTOWN_COMPONENT(LevelCompleteReward);
