// SoundToggles: the two sound buttons. Mute silences every sound effect through the sound
// player and the UI sound player for this session only (neither player's mute state is saved,
// so a restart plays sound again). Music turns the background loop on and off and is saved
// under "MUSIC_ENABLED" (1 on, 0 off; missing: on), read back before the first frame. The music
// source may have no clip yet: its mute flag still follows the setting, and it plays once a
// clip is set. Each button shows its state by its icon: the speaker or the note, crossed out and
// dimmed while off (a scene that labels its buttons with texts instead gets their colour). Holds
// checked handles and the shared sprites only.
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace engine {
class AudioSource;
class Image;
class Sprite;
class Text;
}  // namespace engine

class SoundToggles : public engine::Component {
  public:
    // Scene-set.
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::Image> muteIMG;
    engine::Ref<engine::Image> musicIMG;
    std::shared_ptr<engine::Sprite> soundOnSprite, soundOffSprite;
    std::shared_ptr<engine::Sprite> musicOnSprite, musicOffSprite;
    engine::Ref<engine::Text> muteTXT;
    engine::Ref<engine::Text> musicTXT;
    engine::Color onColor{1, 1, 1, 1};
    engine::Color offColor{1, 1, 1, 0.35f};

    // Button bindings.
    void ToggleMute();
    void ToggleMusic();
    void SetMusicEnabled(bool enabled);

    bool IsMuted() const;
    bool IsMusicEnabled() const { return musicEnabled; }

    void Start() override;
    static void Reflect(engine::TypeBuilder<SoundToggles>& t);

  private:
    void ApplyMusic();
    void ShowState();

    bool musicEnabled = true;
};
