// UiSoundPlayer: the one shared player of UI one-shot sounds (slot taps, purchases, typewriter
// clicks). It records each call (last clip, last volume, count) and hands it to a sink that the
// audio back end sets; without a sink the call is only recorded. While muted a call plays and
// records nothing. The mute lasts for the session: it is never saved and every new Engine starts
// unmuted. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

class UiSoundPlayer {
  public:
    using Sink = std::function<void(const std::shared_ptr<AudioClip>&, float)>;

    static UiSoundPlayer* Instance();

    // Volume clamped to 0..1. No clip: an error line and nothing played.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume = 1.f);
    // One of `clips`, each as likely; nothing for an empty list or an empty entry.
    void PlayAnyOf(const std::vector<std::shared_ptr<AudioClip>>& clips, float volume = 1.f);

    void SetSink(Sink sink) { sink_ = std::move(sink); }
    void SetMuted(bool muteMe) { muted = muteMe; }
    bool IsMuted() const { return muted; }
    const std::shared_ptr<AudioClip>& lastClip() const { return last; }
    float lastVolume() const { return lastVol; }
    int playCount() const { return count; }
    // Forgets the record (every new Engine does it); keeps the sink.
    void ResetRecord();

  private:
    Sink sink_;
    std::shared_ptr<AudioClip> last;
    float lastVol = 0;
    int count = 0;
    bool muted = false;
};

}  // namespace engine
