/*
 * Compares each motion value with the one before and uses the rise to start, stop and shape the
 * audio source found in Start. RecordMotion acts only after Activate, and it checks its timeouts
 * only when called, so callers keep reporting an unchanged value for the sound to fade out of use.
 * End clears the baseline and the peak for the next run.
 */
#include "utilities/audio/motion_to_sound.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "utilities/audio/sfx_player.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(MotionToSound);

void MotionToSound::Reflect(engine::TypeBuilder<MotionToSound>& t) {
    t.Field("minimumMotionThreshold", &MotionToSound::minimumMotionThreshold)
        .Field("minimumTimeToStop", &MotionToSound::minimumTimeToStop)
        .Field("pitchRange", &MotionToSound::pitchRange)
        .Field("volumeRange", &MotionToSound::volumeRange)
        .Field("maximumChangeInMotion", &MotionToSound::maximumChangeInMotion)
        .Field("minimumTimeToLowerPitchVolume", &MotionToSound::minimumTimeToLowerPitchVolume)
        .Field("endClip", &MotionToSound::endClip)
        .Field("endClipVolume", &MotionToSound::endClipVolume)
        .Field("endClipPitch", &MotionToSound::endClipPitch)
        .Operation("Activate", &MotionToSound::Activate)
        .Operation("RecordMotion", &MotionToSound::RecordMotion)
        .Operation("End", &MotionToSound::End);
}

void MotionToSound::Start() {
    myAS = gameObject().GetComponent<engine::AudioSource>();
    if (!myAS) engine::Log::Error(engine::ErrorPrefix(*this) + "has no audio source");
}

// Expects x in 0..1 and a non-null myAS, both ensured by RecordMotion. With the default ranges, a
// rise of 0.04 gives x = 0.8, so pitch 1.4 and volume 0.86.
void MotionToSound::ApplyLevel(float x) {
    myAS->SetPitch(pitchRange.Min + x * (pitchRange.Max - pitchRange.Min));
    myAS->SetVolume(volumeRange.Min + x * (volumeRange.Max - volumeRange.Min));
}

void MotionToSound::RecordMotion(float motion, bool suddenChange) {
    if (!active || !myAS) return;
    const float now = engine::Time::time();
    const float delta = motion - lastMotionValue;
    if (delta > minimumMotionThreshold) {
        if (suddenChange) {
            myAS->Stop();
            myAS->Play();
        } else if (!myAS->isPlaying()) {
            myAS->Play();
        }
        // A zero maximum would divide by zero: any counted motion is then the largest.
        const float x = maximumChangeInMotion > 0 ? std::clamp(delta / maximumChangeInMotion, 0.f, 1.f) : 1.f;
        // The peak is the raw rise, not the clamped x, so a bigger rise renews the hold even when
        // x is already 1.
        if (delta > lastHighestMotionDelta) {
            ApplyLevel(x);
            sfxLastIncreaseTime = now;
            lastHighestMotionDelta = delta;
        } else if (now > sfxLastIncreaseTime + minimumTimeToLowerPitchVolume) {
            ApplyLevel(x);
            // With the peak at zero, the next counted rise becomes the new peak and starts a fresh
            // hold.
            lastHighestMotionDelta = 0;
        }
        sfxLastPlayTime = now;
    } else if (now > sfxLastPlayTime + minimumTimeToStop && myAS->isPlaying()) {
        myAS->Stop();
    }
    // Stored even for falls and rises below the threshold, so small steps never add up to a
    // counted one.
    lastMotionValue = motion;
    lastMotionDelta = delta;
}

void MotionToSound::End(bool silent) {
    if (myAS && myAS->isPlaying()) myAS->Stop();
    if (!silent && endClip && SFXPlayer::Instance)
        SFXPlayer::Instance->PlayClip(endClip, endClipVolume, endClipPitch);
    // The next run measures its first rise from zero.
    lastMotionValue = 0;
    lastMotionDelta = 0;
    lastHighestMotionDelta = 0;
    active = false;
}

}  // namespace ZUtilities
