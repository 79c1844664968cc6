// ConsumableAnimator: one per consumable (made by the consumable's record). It owns the increase
// animation and decides, for each animated gain, whether the gain takes over the icons of a burst
// that is still animating (reuse on: that burst and its icon routines stop and its icons restart
// as part of the new burst) or runs beside it.
#pragma once
#include "casual_kit/consumables/consumable_increase_animation.h"

namespace ZCasualGameKit {

class ConsumableAnimator {
  public:
    // Hands the host of the routines and the sound player to the animation.
    void Initialize(engine::Component* player, ZUtilities::SFXPlayer* sfxPlayer);
    void PlayIncrease(const ConsumableIncreaseAnimationData& animationData, Consumable* consumable,
                      float unitDifference, bool reuseUnits);

    ConsumableIncreaseAnimation& increaseAnimation() { return increase; }
    const ConsumableIncreaseAnimation& increaseAnimation() const { return increase; }

  private:
    ConsumableIncreaseAnimation increase;
};

}  // namespace ZCasualGameKit
