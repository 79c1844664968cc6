// IAudioBackend: what plays sounds. An AudioSource owns one voice of the back end and drives it
// (play from the start, stop, volume, pitch, mute, loop); one-shots overlap on a voice. The
// desktop runtime implements it over OpenAL and decodes what the engine layer does not (Ogg);
// headless runs use SilentAudioBackend, which plays nothing but keeps the playing time.
// AudioSystem holds the back end in use (not owned; the silent one when none is set). Replacing
// it bumps generation(), and sources then drop their old voices instead of using them.
// Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"

namespace engine {

using VoiceId = uint32_t;  // 0 is none

struct VoiceSettings {
    float volume = 1.f;  // 0..1
    float pitch = 1.f;   // playback rate; its magnitude is used
    bool mute = false;
    bool loop = false;
};

class IAudioBackend {
  public:
    virtual ~IAudioBackend() = default;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Plays clip from its start on the voice, cutting whatever it played.
    virtual void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip,
                      const VoiceSettings& settings) = 0;
    // Plays clip once over whatever the voice plays, at volume x the voice's volume.
    virtual void PlayOneShot(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) = 0;
    // Stops the clip and the one-shots of the voice.
    virtual void Stop(VoiceId voice) = 0;
    virtual void Apply(VoiceId voice, const VoiceSettings& settings) = 0;
    // The clip or a one-shot is still sounding (a muted voice still plays, silently).
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip; 0 when stopped.
    virtual float PlaybackTime(VoiceId voice) const = 0;
};

class AudioSystem {
  public:
    static IAudioBackend& backend();
    // Not owned; none goes back to the silent back end. The caller clears it before destroying it.
    static void SetBackend(IAudioBackend* backend);
    static uint32_t generation();
};

}  // namespace engine
