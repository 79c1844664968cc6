// MotionToSound: turns a stream of motion values into a continuous sound on the object's own
// audio source (its clip is the sound). Pitch and volume follow how fast the value grows: they
// rise at once with a faster motion, hold for minimumTimeToLowerPitchVolume while it slows, then
// follow the slower rate; the sound stops minimumTimeToStop after the motion stops. Only
// increases count. Inactive until Activate; End stops it and plays the closing clip through
// SFXPlayer::Instance (nothing when there is no player).
#pragma once
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "utilities/motion/float_range.h"

namespace ZUtilities {

class MotionToSound : public engine::Component {
  public:
    void Start() override;

    void Activate() { active = true; }
    // `suddenChange` restarts the sound from its beginning when the motion counts.
    void RecordMotion(float motion, bool suddenChange);
    void End(bool silent);
    bool IsActive() const { return active; }

    static void Reflect(engine::TypeBuilder<MotionToSound>& t);

  private:
    void ApplyLevel(float x);

    float minimumMotionThreshold = 0.01f;
    float minimumTimeToStop = 0.1f;
    FloatRange pitchRange{1.f, 1.5f};
    FloatRange volumeRange{0.3f, 1.f};
    float maximumChangeInMotion = 0.05f;
    float minimumTimeToLowerPitchVolume = 0.1f;
    std::shared_ptr<engine::AudioClip> endClip;
    FloatRange endClipVolume{1.f, 1.f};
    FloatRange endClipPitch{1.f, 1.f};

    engine::Ref<engine::AudioSource> myAS;
    bool active = false;
    float lastMotionValue = 0;
    float lastMotionDelta = 0;
    float lastHighestMotionDelta = 0;
    float sfxLastPlayTime = 0;
    float sfxLastIncreaseTime = 0;
};

}  // namespace ZUtilities
