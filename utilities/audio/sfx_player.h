// SFXPlayer: the one sound-effect player of the game, reachable through Instance. Plays short
// effects on a fixed set of sources used in turn, so effects overlap without creating sources;
// the oldest is cut when more are started than there are sources. Each referenced play takes the
// next ID (the first is 0) and returns an SFXRef that can later ask about or stop that effect,
// and reads as not playing once its source was reused or destroyed. The player refers to its
// sources, which the scene owns. A second player created later destroys its own object.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/registry.h"
#include "utilities/audio/sfx_source.h"
#include "utilities/motion/float_range.h"

namespace ZUtilities {

class SFXPlayer : public engine::Component {
  public:
    struct SFXRef {
        engine::Ref<SFXSource> Source;
        std::shared_ptr<engine::AudioClip> Clip;
        int SFXID = 0;
        // True if the effect was playing and is now stopped.
        bool Stop() const { return Source && Source->StopSFXByID(SFXID); }
        bool IsPlaying() const { return Source && Source->IsSFXPlayingByID(SFXID); }
    };
    using Clip = std::shared_ptr<engine::AudioClip>;

    static inline engine::Ref<SFXPlayer> Instance;

    void Awake() override;
    void OnDestroy() override;

    // None when clip is none (no source used, no ID taken).
    std::optional<SFXRef> PlayClip(const Clip& clip, float volume, float pitch);
    // Volume drawn first, then pitch.
    std::optional<SFXRef> PlayClip(const Clip& clip, const FloatRange& volume, const FloatRange& pitch);
    // A uniformly picked entry; none for an empty list or a none entry.
    std::optional<SFXRef> PlayRandomClip(const std::vector<Clip>& clips, float volume, float pitch);
    std::optional<SFXRef> PlayRandomClip(const std::vector<Clip>& clips, const FloatRange& volume,
                                         const FloatRange& pitch);
    // Volume 1, pitch 1, no reference and no ID; still makes older references on that source stale.
    void PlayClipSimple(const Clip& clip);
    // Mutes or unmutes every source, then raises OnMuteStateChanged. Not saved.
    void Mute(bool muteMe);
    bool IsMuted() const { return isMuted; }

    int LastID() const { return lastID; }
    engine::ListenerEvent<> OnMuteStateChanged;

    static void Reflect(engine::TypeBuilder<SFXPlayer>& t);

  private:
    static constexpr int kUnreferencedID = -1;
    // The source to use next (advancing the turn), or none after reporting a broken list.
    SFXSource* NextSource();

    std::vector<engine::Ref<SFXSource>> sources;
    bool dontDestroyOnLoad = false;
    bool isMuted = false;
    int curAS = 0;
    int lastID = -1;
};

}  // namespace ZUtilities
