/*
 * Keeps a bar's number in step with the stored balance while gains are still being animated. A
 * gain waits in pendingGains, which BarTarget subtracts from the balance, until its run drops it;
 * a run stopped early leaves its gain in carriedGain for the next AddPendingGain.
 * ShowBalanceChange fits other changes into a running count-up, and the stop methods cancel
 * routines through the host that runs them.
 */
#include "casual_kit/consumables/consumable_animation.h"

#include <algorithm>
#include <cmath>

#include "casual_kit/consumables/consumable.h"
#include "platform/core/transform.h"
#include "utilities/audio/sfx_audio_clip.h"
#include "utilities/audio/sfx_player.h"

namespace ZCasualGameKit {

void ConsumableAnimation::Initialize(engine::Component* host, ZUtilities::SFXPlayer* sounds) {
    player = host;
    sfxPlayer = sounds;
}

std::vector<ConsumableAnimation::Unit> ConsumableAnimation::GetAndClearHeldVisualUnits() {
    std::vector<Unit> units = heldVisualUnits;
    heldVisualUnits.clear();
    isUnitAnimationPlaying = false;
    return units;
}

// The latest run is the one whose number equals animationsPlayed, so this must come before the
// next run takes a new number.
void ConsumableAnimation::StopMainCoroutine() {
    engine::Component* host = player.get();
    if (!host) return;
    host->StopRoutine(playingEnum);
    // Stopped before it made its count-up: nobody would count its gain, so the next run does.
    auto it = std::find_if(pendingGains.begin(), pendingGains.end(),
                           [&](const PendingGain& g) { return g.run == animationsPlayed; });
    // A gain already handed over stays pending, because its count-up is still there to add it;
    // carrying it as well would count it twice.
    if (it != pendingGains.end() && !it->handedToCountUp) {
        carriedGain += it->units;
        pendingGains.erase(it);
    }
}

void ConsumableAnimation::StopUnitAnimations() {
    engine::Component* host = player.get();
    if (!host) return;
    for (auto& h : runningUnitCoroutines) host->StopRoutine(h);
    runningUnitCoroutines.clear();
}

void ConsumableAnimation::StopBarAnimationAndResetIt() {
    isBarPulseAnimationPlaying = false;
    engine::Component* host = player.get();
    if (!host) return;
    for (auto& h : runningBarCoroutines) host->StopRoutine(h);
    runningBarCoroutines.clear();
    // The colour and scale go back only after the pulses have stopped, or a pulse could overwrite
    // them.
    if (!lastConsumable) return;
    if (ConsumableBar* bar = lastConsumable->Bar.get()) {
        if (engine::Text* label = bar->AmountTXT()) label->color = barTXTOriginalColor;
        if (engine::RectTransform* icon = bar->IconRT()) icon->transform().localScale = engine::Vec3(1, 1, 1);
    }
}

void ConsumableAnimation::SettleAfterHostStopped(Consumable& consumable) {
    std::vector<Unit> units = GetAndClearHeldVisualUnits();
    consumable.AnimationUnitsPool.ReleaseUnits(units, /*reparent=*/true);
    // Without a burst no pulse has taken the label's colour: the bar has nothing to put back
    // (resetting it would paint the label with the blank original colour).
    StopBarAnimationAndResetIt();
    isBarCountAnimationPlaying = false;
    playingEnum.Reset();
    runningUnitCoroutines.clear();
    runningBarIncrementCoroutines.Reset();
    lastBarIncrementCoroutines.Reset();
    // Nothing is left to count these gains, so they are forgotten and the bar takes the full
    // balance instead of BarTarget.
    pendingGains.clear();
    carriedGain = 0;
    if (ConsumableBar* bar = consumable.Bar.get()) bar->SetAmount(consumable.Units());
}

float ConsumableAnimation::BarTarget(const Consumable& consumable) const {
    float units = consumable.Units();
    float pending = 0;
    for (const PendingGain& g : pendingGains) pending += g.units;
    // Balance 125 with 25 pending gives 100. Balance 10 with 25 pending takes off only 10 and
    // gives 0. Balance -5 takes off nothing and stays -5.
    return units - std::min(pending, std::max(units, 0.f));
}

void ConsumableAnimation::ShowBalanceChange(Consumable& consumable, float previousTarget) {
    ConsumableBar* bar = consumable.Bar.get();
    if (!bar) return;
    const float target = BarTarget(consumable);
    if (!isBarCountAnimationPlaying || !lastBarIncrementCoroutines.IsRunning()) {
        bar->SetAmount(target);
        return;
    }
    // The number on display moves with the change (never past the target) and the count-up goes
    // on from there, ending when it was due to.
    countFrom = std::clamp(bar->Amount() + (target - previousTarget), std::min(0.f, target), target);
    // The new phase lasts just the time the old one had left.
    countPhase = engine::TimedPhase::Begin(countPhase.end() - engine::TimedPhase::Now());
    bar->SetAmount(countFrom);
}

void ConsumableAnimation::AddPendingGain(int run, float units) {
    // A negative gain counts as 0. With 10 carried over, a gain of 25 is stored as 35, and the
    // carry is emptied so that it is counted once.
    pendingGains.push_back({run, std::max(units, 0.f) + carriedGain, false});
    carriedGain = 0;
}

// The gain is still held back from BarTarget after this; the mark only keeps StopMainCoroutine
// from carrying it over.
void ConsumableAnimation::HandPendingGainToCountUp(int run) {
    for (PendingGain& g : pendingGains)
        if (g.run == run) g.handedToCountUp = true;
}

void ConsumableAnimation::DropPendingGain(int run) {
    std::erase_if(pendingGains, [&](const PendingGain& g) { return g.run == run; });
}

float ConsumableAnimation::CountUpValue(float target) const {
    // Whole numbers on the way (toward zero); only the end shows the exact balance.
    return std::trunc(engine::LerpUnclamped(countFrom, target, countPhase.Clamped()));
}

void ConsumableAnimation::PlaySound(const ZUtilities::SFXAudioClip& clip) const {
    if (!clip.Clip) return;
    ZUtilities::SFXPlayer* sounds = sfxPlayer.get();
    if (!sounds) return;
    float volume = clip.VolumeRange.GetRandomValue();
    float pitch = clip.PitchRange.GetRandomValue();
    sounds->PlayClip(clip.Clip, volume, pitch);
}

void ConsumableAnimation::DropEnded(std::vector<engine::RoutineHandle>& list) {
    std::erase_if(list, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
}

}  // namespace ZCasualGameKit
