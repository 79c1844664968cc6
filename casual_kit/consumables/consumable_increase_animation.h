// ConsumableIncreaseAnimation: the coin burst of one consumable. A gain becomes N icons from the
// consumable's pool that pop up one after another in a disc around a point, fly to the bar's icon
// and vanish there; meanwhile the bar's icon pulses at each arrival and its number counts up to
// the new balance. Every step is a frame routine on the host (the consumables manager): the main
// routine of a burst (`Playing`), one routine per icon (`UnitAnimation`), the pulse and the
// count-up. Icons are held from the burst's start until the last one reaches the bar, then given
// back to the pool. The settings of a burst are copied when it starts and shared by its routines.
// Durations and delays at or below 0.0001 s count as zero. Main thread only.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "casual_kit/consumables/consumable_animation.h"
#include "casual_kit/consumables/consumable_increase_animation_data.h"

namespace ZCasualGameKit {

class ConsumableIncreaseAnimation : public ConsumableAnimation {
  public:
    using Settings = std::shared_ptr<const ConsumableIncreaseAnimationData>;

    // Pulse constants: rise time (the fall takes as long), the end margin after the icon's last
    // restart, the restart threshold and the point of the rise a restarted icon resumes from.
    static constexpr float kPulseDuration = 0.25f;
    static constexpr float kPulseEndMargin = 2 * kPulseDuration;
    static constexpr float kPulseRestartThreshold = 0.5f * kPulseDuration;
    static constexpr float kPulseRestartOffset = 0.1f * kPulseDuration;
    // Without a designer maximum, a huge gain would create one scene object per 10 coins; past
    // this many icons a burst looks the same and only costs memory and start-up time.
    static constexpr int kVisualUnitsCeiling = 10000;

    // Starts the main routine of a gain of `addedUnits` on the host; `alreadyHeldVisualUnits` are
    // icons taken over from a stopped burst (empty: none).
    void Play(const ConsumableIncreaseAnimationData& data, Consumable* consumable, float addedUnits,
              std::vector<Unit> alreadyHeldVisualUnits);
    void UnitHitBar() { unitJustHitBar = true; }

    // N for a gain: ceil(units / 100 x VisualsPer100Units) in single precision, raised to the
    // minimum, else cut to a maximum of 1 or more.
    static int VisualUnitsFor(const ConsumableIncreaseAnimationData& data, float addedUnits);
    // Radius of the spawn disc; the canvas dimension is measured once per animation object.
    float GetShowingUnitsRadius(const ConsumableIncreaseAnimationData& data, bool forceRefresh);

    bool UnitJustHitBar() const { return unitJustHitBar; }
    engine::RectTransform* CanvasRT() const { return canvasRT.get(); }

  private:
    engine::FrameRoutine Playing(Settings data, Consumable* consumable, float addedUnits,
                                 std::vector<Unit> taken);
    engine::FrameRoutine UnitAnimation(Unit unit, Settings data, bool playAudio, int firstOrLast,
                                       float spawnDelay, float hideDelay,
                                       std::optional<engine::Vec3> hidePosition);
    engine::FrameRoutine BarPulseAnimation(Consumable* consumable, Settings data, int units);
    // `run`: the burst whose gain the count-up adds to the bar when it starts counting.
    engine::FrameRoutine BarIncreaseAnimation(Consumable* consumable, float delay, float duration, int run);

    // The run's icons: taken-over ones first (cut to n, the rest back to the pool), then the pool's.
    std::vector<Unit> GatherUnits(Consumable& consumable, int n, std::vector<Unit> taken);
    // Where the icons appear: the custom x, y at the canvas's depth, or the canvas's centre.
    engine::Vec3 SpawnCentre(const ConsumableIncreaseAnimationData& data) const;

    bool unitJustHitBar = false;
    float cachedShowingUnitRadius = -1;
    float cachedShowingUnitRadiusPercentage = -1;
    float cachedShowingUnitRadiusDimension = -1;
};

}  // namespace ZCasualGameKit
