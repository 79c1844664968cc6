#include "platform/ui/ui_sound_player.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace engine {
namespace {

constexpr LogSource kLog{"UiSoundPlayer"};  // the start of this service's lines
// The record of plays starts empty and the sound on with each engine (the mute is for one
// session); the sink stays with whoever set it.
const ServiceReset resetWithEachEngine([] {
    UiSoundPlayer::Instance()->ResetRecord();
    UiSoundPlayer::Instance()->SetMuted(false);
});
}  // namespace

UiSoundPlayer* UiSoundPlayer::Instance() {
    static UiSoundPlayer player;
    return &player;
}

void UiSoundPlayer::PlayAnyOf(const std::vector<std::shared_ptr<AudioClip>>& clips, float volume) {
    if (const auto* clip = Random::Pick(clips); clip && *clip) PlayOneShot(*clip, volume);
}

void UiSoundPlayer::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume) {
    if (!clip) return Fail(kLog, "no clip to play");
    if (muted) return;
    if (std::isnan(volume)) {
        Log::Error(kLog("volume is not a number, played silent"));
        volume = 0;
    }
    volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    last = clip;
    lastVol = volume;
    ++count;
    if (sink_) sink_(last, volume);
}

void UiSoundPlayer::ResetRecord() {
    last.reset();
    lastVol = 0;
    count = 0;
}

}  // namespace engine
