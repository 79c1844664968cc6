/*
 * Passes gains on to the increase animation, first taking the icons from a burst still in progress
 * when reuse is on.
 */
#include "casual_kit/consumables/consumable_animator.h"

namespace ZCasualGameKit {

void ConsumableAnimator::Initialize(engine::Component* player, ZUtilities::SFXPlayer* sfxPlayer) {
    increase.Initialize(player, sfxPlayer);
}

void ConsumableAnimator::PlayIncrease(const ConsumableIncreaseAnimationData& animationData,
                                      Consumable* consumable, float unitDifference, bool reuseUnits) {
    std::vector<ConsumableAnimation::Unit> taken;
    if (increase.IsUnitAnimationPlaying() && reuseUnits) {
        // Both stops come before Play, so the old run's uncounted gain is already carried over
        // when the new one starts. Without a takeover `taken` stays empty.
        taken = increase.GetAndClearHeldVisualUnits();
        increase.StopMainCoroutine();
        increase.StopUnitAnimations();
    }
    increase.Play(animationData, consumable, unitDifference, std::move(taken));
}

}  // namespace ZCasualGameKit
