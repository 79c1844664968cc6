/*
 * Keeps a source's settings in its own fields and hands them to a back-end voice that is created
 * only when something is first played. Play and PlayOneShot get that voice through Voice(); the
 * setters, Stop and the queries check HasVoice() first and so create none. The voice id counts
 * only together with the back-end generation stored beside it. Enabling may start the clip,
 * disabling stops it, and destruction gives the voice back.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace engine {

TINTTOWN_COMPONENT(AudioSource);

namespace {
// Scene data writes the raw numbers; they are clamped when played.
float ClampVolume(float v) {
    // std::clamp would let a NaN through, so non-finite input becomes full volume: 1.7 gives 1,
    // -0.2 gives 0, NaN gives 1.
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
}
float ClampPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, -3.f, 3.f) : 1.f;
}
}  // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clipField)
        .Field("volume", &AudioSource::volumeValue)
        .Field("pitch", &AudioSource::pitchValue)
        .Field("mute", &AudioSource::muteValue)
        .Field("loop", &AudioSource::loopValue)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      playOnAwake(other.playOnAwake),
      clipField(other.clipField),
      volumeValue(other.volumeValue),
      pitchValue(other.pitchValue),
      muteValue(other.muteValue),
      loopValue(other.loopValue) {}

VoiceSettings AudioSource::settings() const {
    return VoiceSettings{ClampVolume(volumeValue), ClampPitch(pitchValue), muteValue, loopValue};
}

bool AudioSource::HasVoice() const {
    // An id made under another generation is not used on the current back end, where it could name
    // a different voice.
    return voice != 0 && voiceGeneration == AudioSystem::generation();
}

VoiceId AudioSource::Voice() {
    if (!HasVoice()) {
        voice = AudioSystem::backend().CreateVoice();
        voiceGeneration = AudioSystem::generation();
    }
    return voice;
}

void AudioSource::Push() {
    // Without a voice the new value waits in its field until Play passes it on through settings().
    if (HasVoice()) AudioSystem::backend().Apply(voice, settings());
}

void AudioSource::SetVolume(float v) {
    volumeValue = ClampVolume(v);
    Push();
}
void AudioSource::SetPitch(float p) {
    pitchValue = ClampPitch(p);
    Push();
}
void AudioSource::SetMute(bool m) {
    muteValue = m;
    Push();
}
void AudioSource::SetLoop(bool l) {
    loopValue = l;
    Push();
}

void AudioSource::Play() {
    if (!clipField) return;
    // A source without an owner may play; isActiveAndEnabled() alone would refuse it.
    if (hasOwner() && !isActiveAndEnabled()) return Fail(*this, "cannot play while inactive");
    AudioSystem::backend().Play(Voice(), clipField, settings());
}

void AudioSource::Stop() {
    if (HasVoice()) AudioSystem::backend().Stop(voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c) return;
    if (hasOwner() && !isActiveAndEnabled()) return;
    Push();
    AudioSystem::backend().PlayOneShot(Voice(), c, ClampVolume(volumeScale));
}

bool AudioSource::isPlaying() const {
    return HasVoice() && AudioSystem::backend().IsPlaying(voice);
}

float AudioSource::time() const {
    return HasVoice() ? AudioSystem::backend().PlaybackTime(voice) : 0.f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clipField) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (HasVoice()) AudioSystem::backend().DestroyVoice(voice);
    // Makes HasVoice() false, so a later Stop or query does not reach the destroyed id.
    voice = 0;
}

}  // namespace engine
