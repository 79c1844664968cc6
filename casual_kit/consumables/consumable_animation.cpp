#include "casual_kit/consumables/consumable_animation.h"

#include <algorithm>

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

void ConsumableAnimation::StopMainCoroutine() {
    engine::Component* host = player.get();
    if (!host) return;
    host->StopRoutine(playingEnum);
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
    if (!lastConsumable) return;
    if (ConsumableBar* bar = lastConsumable->Bar.get()) {
        if (engine::Text* label = bar->AmountTXT()) label->color = barTXTOriginalColor;
        if (engine::RectTransform* icon = bar->IconRT()) icon->transform().localScale = engine::Vec3(1, 1, 1);
    }
}

void ConsumableAnimation::SettleAfterHostStopped(Consumable& consumable) {
    std::vector<Unit> units = GetAndClearHeldVisualUnits();
    consumable.AnimationUnitsPool.ReleaseUnits(units, true);
    // Without a burst no pulse has taken the label's colour: the bar has nothing to put back
    // (resetting it would paint the label with the blank original colour).
    StopBarAnimationAndResetIt();
    isBarCountAnimationPlaying = false;
    playingEnum.Reset();
    runningUnitCoroutines.clear();
    runningBarIncrementCoroutines.Reset();
    lastBarIncrementCoroutines.Reset();
    if (ConsumableBar* bar = consumable.Bar.get()) bar->SetAmount(consumable.Units());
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
