/*
 * Wraps one engine audio source and tags it with the ID of its latest effect; Source finds or adds
 * the audio source on demand, so Play and SetMuted do not depend on Awake having run.
 */
#include "utilities/audio/sfx_source.h"

#include "platform/core/game_object.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(SFXSource);

void SFXSource::Awake() {
    Source();
}

engine::AudioSource* SFXSource::Source() {
    if (!myAS) {
        myAS = gameObject().GetComponent<engine::AudioSource>();
        if (!myAS) myAS = gameObject().AddComponent<engine::AudioSource>();
    }
    return myAS.get();
}

void SFXSource::Play(int id, std::shared_ptr<engine::AudioClip> clip, float volume, float pitch) {
    if (!clip) return;
    curSFXID = id;
    engine::AudioSource* as = Source();
    as->SetVolume(volume);
    as->SetPitch(pitch);
    as->SetClip(std::move(clip));
    as->Play();
}

bool SFXSource::StopSFXByID(int id) {
    if (!IsSFXPlayingByID(id)) return false;
    myAS->Stop();
    return true;
}

bool SFXSource::IsSFXPlayingByID(int id) const {
    // The ID alone is not enough: curSFXID keeps its value after the effect ends, and starts at 0,
    // which is also the first ID the player gives out.
    return myAS && myAS->isPlaying() && id == curSFXID;
}

bool SFXSource::IsMuted() const {
    return myAS && myAS->mute();
}

void SFXSource::SetMuted(bool muted) {
    Source()->SetMute(muted);
}

}  // namespace ZUtilities
