// SilentAudioBackend: the headless back end. It plays nothing and keeps, per voice, where the
// clip would be: a clip of length L at pitch p plays for L / |p| seconds of game time
// (engine::Time) after Play, unless it loops or is stopped; at pitch 0 it holds still and plays
// until stopped. Pitch changes while playing take effect from that moment.
#pragma once
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace engine {

class SilentAudioBackend : public IAudioBackend {
  public:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        VoiceSettings settings;
        bool playing = false;
        double position = 0;  // seconds into the clip at `anchor`
        double anchor = 0;    // game time of the last start or pitch change
        std::vector<double> oneShotEnds;
        int playCount = 0;  // Play calls, for tests
    };

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) override;
    void PlayOneShot(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) override;
    void Stop(VoiceId voice) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    bool IsPlaying(VoiceId voice) const override;
    float PlaybackTime(VoiceId voice) const override;

    const Voice* Find(VoiceId voice) const;
    size_t voiceCount() const { return voices.size(); }

  private:
    static double Now();
    double Position(const Voice& v) const;

    std::unordered_map<VoiceId, Voice> voices;
    VoiceId next = 1;
};

}  // namespace engine
