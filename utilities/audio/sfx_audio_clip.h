// SFXAudioClip: a designer-set sound with the ranges its random volume and pitch are drawn from.
// A record held inside other records and components; the clip asset is shared and read-only.
#pragma once
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/field_codec.h"
#include "utilities/motion/float_range.h"

namespace ZUtilities {

struct SFXAudioClip {
    std::shared_ptr<engine::AudioClip> Clip;  // none: nothing is played
    FloatRange VolumeRange;
    FloatRange PitchRange;

    SFXAudioClip() = default;
    SFXAudioClip(std::shared_ptr<engine::AudioClip> clip, FloatRange volumeRange, FloatRange pitchRange)
        : Clip(std::move(clip)), VolumeRange(volumeRange), PitchRange(pitchRange) {}

    static void Reflect(engine::RecordBuilder<SFXAudioClip>& r) {
        r.Field("Clip", &SFXAudioClip::Clip)
            .Field("VolumeRange", &SFXAudioClip::VolumeRange)
            .Field("PitchRange", &SFXAudioClip::PitchRange);
    }
};

}  // namespace ZUtilities
