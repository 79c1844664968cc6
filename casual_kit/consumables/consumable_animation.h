// ConsumableAnimation: the state shared by one consumable's animations (base of
// ConsumableIncreaseAnimation): the host component that runs every routine (the consumables
// manager), the sound player, the flags through which the burst, the pulse and the count-up talk,
// the icons held by running bursts and the handles of the routines that may have to be stopped.
// It also keeps the bar honest: the gains whose icons are still on their way (each is added to
// the bar by its own count-up), so that the number the bar heads for is always the stored balance
// without them, and the span of the count-up that is counting, so that other changes of the
// balance show at once without moving the count-up's end.
// It owns no scene object: icons belong to the consumable's pool, routines to the host. The
// consumable of the latest burst is a record of the manager, which outlives the routines.
// Main thread only.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/timed_phase.h"
#include "platform/ui/rect_transform.h"

namespace ZUtilities {
class SFXPlayer;
struct SFXAudioClip;
}  // namespace ZUtilities

namespace ZCasualGameKit {

struct Consumable;

class ConsumableAnimation {
  public:
    using Unit = engine::Ref<engine::RectTransform>;

    ConsumableAnimation() = default;
    ConsumableAnimation(const ConsumableAnimation&) = delete;
    ConsumableAnimation& operator=(const ConsumableAnimation&) = delete;
    virtual ~ConsumableAnimation() = default;

    void Initialize(engine::Component* player, ZUtilities::SFXPlayer* sfxPlayer);

    // The held icons in order, in a new list; the held list is emptied and no burst counts as
    // animating any more (a reusing gain takes them over).
    std::vector<Unit> GetAndClearHeldVisualUnits();
    bool IsUnitAnimationPlaying() const { return isUnitAnimationPlaying; }
    // Stops the latest burst's main routine; its last step, which returns the icons, does not run.
    void StopMainCoroutine();
    void StopUnitAnimations();
    // Stops the pulses and puts the last bar's label colour and icon scale back.
    void StopBarAnimationAndResetIt();
    // After the host's routines were cut short (its object deactivated): the held icons go back to
    // `consumable`'s pool, every flag is cleared and the bar shows the balance, so that the next
    // gain starts from a clean state instead of waiting for routines that no longer run.
    void SettleAfterHostStopped(Consumable& consumable);

    // The number the bar heads for: the stored balance without the gains still on their way.
    // Spending more than the bar shows eats into those gains, so it stays at 0 or more unless the
    // balance itself is below 0.
    float BarTarget(const Consumable& consumable) const;
    // Shows a visible change of the balance that is not an animated gain (a deduction, an instant
    // gain, a direct set, a gain cut below nothing by the cap) at once; `previousTarget` is
    // BarTarget before the change. A counting count-up carries the change and keeps its end time;
    // otherwise the bar shows the target.
    void ShowBalanceChange(Consumable& consumable, float previousTarget);

    // Read-outs for tests and tools.
    bool IsBarPulseAnimationPlaying() const { return isBarPulseAnimationPlaying; }
    bool IsBarCountAnimationPlaying() const { return isBarCountAnimationPlaying; }
    const std::vector<Unit>& HeldVisualUnits() const { return heldVisualUnits; }
    int AnimationsPlayed() const { return animationsPlayed; }
    engine::Component* Player() const { return player.get(); }

  protected:
    // Plays the clip (when it has one) at a random volume, then a random pitch, from its ranges.
    void PlaySound(const ZUtilities::SFXAudioClip& clip) const;
    // Drops the handles of routines that have ended, so that the lists stay as long as the
    // routines that can still be stopped instead of growing with every burst.
    static void DropEnded(std::vector<engine::RoutineHandle>& list);

    // A gain whose count-up has not started counting: it is kept out of the bar's target until
    // then. A run owns its gain until it makes its count-up; a run stopped before that (taken
    // over) passes its gain on to the next run, which counts it instead.
    struct PendingGain {
        int run;
        float units;
        bool handedToCountUp;
    };
    void AddPendingGain(int run, float units);
    void HandPendingGainToCountUp(int run);
    void DropPendingGain(int run);
    // The count-up's number now, between where it last started (or was moved) and `target`.
    float CountUpValue(float target) const;

    engine::Ref<engine::Component> player;
    engine::Ref<ZUtilities::SFXPlayer> sfxPlayer;
    bool isUnitAnimationPlaying = false;
    bool isBarPulseAnimationPlaying = false;
    bool isBarCountAnimationPlaying = false;
    std::vector<Unit> heldVisualUnits;
    Consumable* lastConsumable = nullptr;
    engine::RoutineHandle playingEnum;
    std::vector<engine::RoutineHandle> runningUnitCoroutines;
    std::vector<engine::RoutineHandle> runningBarCoroutines;
    engine::RoutineHandle runningBarIncrementCoroutines;
    engine::RoutineHandle lastBarIncrementCoroutines;
    Unit canvasRT;
    int animationsPlayed = 0;
    engine::Color barTXTOriginalColor{0, 0, 0, 0};
    std::vector<PendingGain> pendingGains;
    float carriedGain = 0;
    // The counting count-up: it runs from countFrom over countPhase.
    float countFrom = 0;
    engine::TimedPhase countPhase;
};

}  // namespace ZCasualGameKit
