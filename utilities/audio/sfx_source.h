// SFXSource: one audio source of the sound player, remembering the ID of the last effect it
// started so that a reference to an older effect goes stale once the source is reused. Sits on
// an object with an engine::AudioSource (added at creation when the object has none).
#pragma once
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ZUtilities {

class SFXSource : public engine::Component {
  public:
    void Awake() override;

    // Plays clip from its start at volume and pitch, cutting what the source played; none: nothing.
    void Play(int id, std::shared_ptr<engine::AudioClip> clip, float volume, float pitch);
    // Stops the effect `id` if it is the one still playing here.
    bool StopSFXByID(int id);
    bool IsSFXPlayingByID(int id) const;
    bool IsMuted() const;
    void SetMuted(bool muted);
    int CurrentSFXID() const { return curSFXID; }

    static void Reflect(engine::TypeBuilder<SFXSource>& t) {}

  private:
    engine::AudioSource* Source();

    engine::Ref<engine::AudioSource> myAS;
    int curSFXID = 0;
};

}  // namespace ZUtilities
