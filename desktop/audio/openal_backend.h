// OpenAlBackend: the engine's audio back end over OpenAL Soft. Each voice is one OpenAL source
// (made at its first Play) playing a clip with the voice's volume (gain; 0 when muted), pitch
// (its magnitude; a pitch near 0 holds the sound still, as the silent back end does) and loop;
// one-shots play on extra sources borrowed from a pool and handed back once finished (Update).
// Sounds are not placed in space. Clips are decoded (sound_decoder.h) into one OpenAL buffer
// each on first use, kept while the clip lives; with DecodeAfterTheFrame a voice's clip not yet
// decoded starts at the end of the next frame instead (it counts as playing meanwhile), so a
// clip played while a frame is built does not hold that frame up. Owns the device, the context,
// every source and buffer; main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace desktop {

class OpenAlBackend : public engine::IAudioBackend {
  public:
    OpenAlBackend() = default;
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    // Opens the default output device; false with the reason when there is none.
    bool Open(std::string* why);
    void Close();
    bool isOpen() const { return context != nullptr; }
    const std::string& deviceName() const { return device_name; }

    engine::VoiceId CreateVoice() override;
    void DestroyVoice(engine::VoiceId voice) override;
    void Play(engine::VoiceId voice, const std::shared_ptr<engine::AudioClip>& clip,
              const engine::VoiceSettings& settings) override;
    void PlayOneShot(engine::VoiceId voice, const std::shared_ptr<engine::AudioClip>& clip,
                     float volumeScale) override;
    void Stop(engine::VoiceId voice) override;
    void Apply(engine::VoiceId voice, const engine::VoiceSettings& settings) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    float PlaybackTime(engine::VoiceId voice) const override;

    // Hands finished one-shot sources back, starts the voices waiting for their decoding and
    // frees buffers of clips that are gone. Once a frame.
    void Update();
    // A voice's Play of a clip not decoded yet waits for the second Update from now (the end of
    // the next frame); one-shots still play at once. The page turns it on: its first frame
    // comes before the music's decoding.
    void DecodeAfterTheFrame(bool on) { decodeLater = on; }
    size_t voiceCount() const { return voices.size(); }
    // The gain the voice's own source plays at (0 when muted), and its sources in use
    // (its own plus sounding one-shots); 0 for an unknown voice.
    float gain(engine::VoiceId voice) const;
    int sourcesInUse(engine::VoiceId voice) const;
    size_t bufferCount() const { return buffers.size(); }

  private:
    struct OneShot {
        unsigned source = 0;
        std::shared_ptr<engine::AudioClip> clip;  // keeps the buffer alive while it sounds
        float scale = 1.f;
    };
    struct Voice {
        unsigned source = 0;
        engine::VoiceSettings settings;
        std::shared_ptr<engine::AudioClip> clip;
        std::vector<OneShot> oneShots;
        bool waiting = false;       // `clip` starts once decoded (DecodeAfterTheFrame)
        uint64_t waitingSince = 0;  // the Update count at its Play
    };
    struct Buffer {
        unsigned id = 0;
        std::weak_ptr<engine::AudioClip> clip;
    };

    unsigned BufferFor(const std::shared_ptr<engine::AudioClip>& clip);
    bool Decoded(const std::shared_ptr<engine::AudioClip>& clip) const;
    void Start(Voice& v, const std::shared_ptr<engine::AudioClip>& clip);
    unsigned TakeSource();
    void GiveBack(unsigned source);
    void ApplyTo(unsigned source, const engine::VoiceSettings& s, float scale, bool isMain);
    static bool Sounding(unsigned source);

    void* device = nullptr;   // ALCdevice*
    void* context = nullptr;  // ALCcontext*
    std::string device_name;
    std::unordered_map<engine::VoiceId, Voice> voices;
    std::unordered_map<const engine::AudioClip*, Buffer> buffers;
    std::vector<unsigned> spare;  // one-shot sources not in use
    engine::VoiceId next = 1;
    bool decodeLater = false;
    uint64_t updates = 0;
    bool reportedNoSource = false;
};

}  // namespace desktop
