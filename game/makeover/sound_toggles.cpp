/*
 * Keeps the sound players, the music source and the two buttons in step with two settings. The
 * music setting lives in `musicEnabled`, loaded from the preference store in Start and written
 * back on each change; the mute state is kept by the SFXPlayer and asked for when needed. Every
 * change ends in ShowState, which redraws both buttons from those two sources.
 */
#include "game/makeover/sound_toggles.h"

#include "game/makeover/player_pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/render/sprite.h"
#include "platform/services/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_sound_player.h"
#include "utilities/audio/sfx_player.h"

void SoundToggles::Start() {
    if (engine::PrefStore* store = engine::PrefStore::Current()) {
        const int stored = store->GetInt(PlayerPrefKeys::MusicEnabled, 1);
        if (stored != 0 && stored != 1)
            engine::Log::Error(engine::ErrorPrefix(*this) + std::string(PlayerPrefKeys::MusicEnabled) +
                               " is " + std::to_string(stored) + ", not 0 or 1; the music plays");
        // Any value but 0 counts as on, so a stored 2 is reported and plays; the store is not
        // corrected here. Without a store the field keeps its default, on.
        musicEnabled = stored != 0;
    }
    ApplyMusic();
    ShowState();
}

bool SoundToggles::IsMuted() const {
    ZUtilities::SFXPlayer* sfx = ZUtilities::SFXPlayer::Instance.get();
    // With no SFXPlayer the sound counts as on, and the button shows it so.
    return sfx && sfx->IsMuted();
}

void SoundToggles::ToggleMute() {
    ZUtilities::SFXPlayer* sfx = ZUtilities::SFXPlayer::Instance.get();
    if (!sfx) return engine::Fail(*this, "no SFXPlayer to mute");
    // The new state is taken from the SFXPlayer alone and given to both players, so they agree
    // afterwards even if they differed before.
    const bool mute = !sfx->IsMuted();
    sfx->Mute(mute);                                    // for this session: nothing is stored
    engine::UiSoundPlayer::Instance()->SetMuted(mute);  // the taps, purchases and level complete
    ShowState();
}

void SoundToggles::ToggleMusic() {
    SetMusicEnabled(!musicEnabled);
}

void SoundToggles::SetMusicEnabled(bool enabled) {
    // Set before the calls below, since ApplyMusic and ShowState read the field. Without a store
    // the change still takes effect but is not kept.
    musicEnabled = enabled;
    if (engine::PrefStore* store = engine::PrefStore::Current())
        store->SetInt(PlayerPrefKeys::MusicEnabled, enabled ? 1 : 0);
    ApplyMusic();
    ShowState();
}

void SoundToggles::ApplyMusic() {
    engine::AudioSource* music = musicSource.get();
    if (!music) return;
    music->SetMute(!musicEnabled);
    if (!musicEnabled) {
        // The isPlaying checks make repeated calls harmless: switching on music that already plays
        // does not call Play again.
        if (music->isPlaying()) music->Stop();
    } else if (music->clip() && !music->isPlaying()) {
        music->Play();
    }
}

namespace {
void ShowIcon(engine::Image* image, bool on, const std::shared_ptr<engine::Sprite>& onSprite,
              const std::shared_ptr<engine::Sprite>& offSprite, engine::Color onColor,
              engine::Color offColor) {
    if (!image) return;
    // A missing sprite leaves the image's current one in place, so only the colour then tells on
    // from off.
    if (const auto& sprite = on ? onSprite : offSprite) image->sprite = sprite;
    image->color = on ? onColor : offColor;
}
}  // namespace

void SoundToggles::ShowState() {
    const bool soundOn = !IsMuted();
    ShowIcon(muteIMG.get(), soundOn, soundOnSprite, soundOffSprite, onColor, offColor);
    ShowIcon(musicIMG.get(), musicEnabled, musicOnSprite, musicOffSprite, onColor, offColor);
    if (engine::Text* t = muteTXT.get()) t->color = soundOn ? onColor : offColor;
    if (engine::Text* t = musicTXT.get()) t->color = musicEnabled ? onColor : offColor;
}

void SoundToggles::Reflect(engine::TypeBuilder<SoundToggles>& t) {
    // `musicEnabled` is not listed: Start takes it from the preference store, not from the scene.
    t.Field("musicSource", &SoundToggles::musicSource)
        .Field("muteIMG", &SoundToggles::muteIMG)
        .Field("musicIMG", &SoundToggles::musicIMG)
        .Field("soundOnSprite", &SoundToggles::soundOnSprite)
        .Field("soundOffSprite", &SoundToggles::soundOffSprite)
        .Field("musicOnSprite", &SoundToggles::musicOnSprite)
        .Field("musicOffSprite", &SoundToggles::musicOffSprite)
        .Field("muteTXT", &SoundToggles::muteTXT)
        .Field("musicTXT", &SoundToggles::musicTXT)
        .Field("onColor", &SoundToggles::onColor)
        .Field("offColor", &SoundToggles::offColor)
        .Operation("ToggleMute", &SoundToggles::ToggleMute)
        .Operation("ToggleMusic", &SoundToggles::ToggleMusic)
        .Operation("SetMusicEnabled", &SoundToggles::SetMusicEnabled);
}

TINTTOWN_COMPONENT(SoundToggles);
