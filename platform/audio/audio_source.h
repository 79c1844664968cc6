// AudioSource: plays one clip at a time on its own voice of the audio back end, with volume,
// pitch, mute and loop. Play() starts the clip from the beginning, cutting what played; Stop()
// ends it; isPlaying() asks the back end (the silent one counts clip length / |pitch| seconds of
// game time). Deactivating or disabling the source stops it; with playOnAwake it plays its clip
// whenever it becomes enabled. A copied source (Instantiate) gets its own voice. Settings are
// read from scene data ("clip", "volume", "pitch", "mute", "loop", "playOnAwake").
#pragma once
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // settings only; no voice, not playing

    const std::shared_ptr<AudioClip>& clip() const { return clipField; }
    // Takes effect at the next Play.
    void SetClip(std::shared_ptr<AudioClip> c) { clipField = std::move(c); }
    float volume() const { return settings().volume; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return settings().pitch; }
    void SetPitch(float p);  // clamped to -3..3
    bool mute() const { return muteValue; }
    void SetMute(bool m);
    bool loop() const { return loopValue; }
    void SetLoop(bool l);
    bool playOnAwake = false;

    // From the start of clip(); nothing without a clip or while inactive.
    void Play();
    void Stop();
    // Plays c once over the current clip at volumeScale x volume.
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1.f);
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<AudioSource>& t);

  private:
    // The voice on the current back end, made on first need.
    VoiceId Voice();
    bool HasVoice() const;
    void Push();
    // What the voice gets: the fields with volume and pitch brought into range.
    VoiceSettings settings() const;

    std::shared_ptr<AudioClip> clipField;
    float volumeValue = 1.f;
    float pitchValue = 1.f;
    bool muteValue = false;
    bool loopValue = false;
    VoiceId voice = 0;
    uint32_t voiceGeneration = 0;
};

}  // namespace engine
