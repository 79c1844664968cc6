/*
 * Spreads sound effects over a fixed ring of sources and numbers them, so that a caller can later
 * ask about the one it started. Play calls take their source from NextSource, which also moves the
 * ring on, and PlayClip then hands out the ID. The random and ranged variants settle on a clip, a
 * volume and a pitch and end in PlayClip.
 */
#include "utilities/audio/sfx_player.h"

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(SFXPlayer);

void SFXPlayer::Reflect(engine::TypeBuilder<SFXPlayer>& t) {
    t.Field("sources", &SFXPlayer::sources)
        .Field("dontDestroyOnLoad", &SFXPlayer::dontDestroyOnLoad)
        .Event("OnMuteStateChanged", &SFXPlayer::OnMuteStateChanged)
        .Operation("Mute", &SFXPlayer::Mute);
}

void SFXPlayer::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Scene::Destroy(&gameObject());
        return;
    }
    Instance = this;
    // Kept across scenes: the player lives at the root so no parent takes it down.
    if (dontDestroyOnLoad) transform().SetParent(nullptr, /*worldPositionStays=*/true);
}

void SFXPlayer::OnDestroy() {
    // A duplicate destroyed by Awake passes here too and must not clear the reference to the first
    // player.
    if (Instance.get() == this) Instance.Reset();
}

SFXSource* SFXPlayer::NextSource() {
    if (sources.empty()) return engine::Fail(*this, "has no sources to play on", nullptr);
    if (curAS < 0 || curAS >= static_cast<int>(sources.size())) curAS = 0;
    const int index = curAS;
    SFXSource* source = sources[index].get();
    // The turn moves on before the check for a missing source, so an empty slot costs one effect
    // and the next call tries the following source. With three sources the index goes 0, 1, 2, 0.
    curAS = (curAS + 1) % static_cast<int>(sources.size());
    if (!source) return engine::Fail(*this, "source " + std::to_string(index) + " is missing", source);
    return source;
}

std::optional<SFXPlayer::SFXRef> SFXPlayer::PlayClip(const Clip& clip, float volume, float pitch) {
    if (!clip) return std::nullopt;
    SFXSource* source = NextSource();
    if (!source) return std::nullopt;
    const int id = lastID + 1;
    source->Play(id, clip, volume, pitch);
    lastID = id;
    return SFXRef{engine::Ref<SFXSource>(source), clip, id};
}

std::optional<SFXPlayer::SFXRef> SFXPlayer::PlayClip(const Clip& clip, const FloatRange& volume,
                                                     const FloatRange& pitch) {
    // Drawn in separate statements because C++ leaves the evaluation order of call arguments open,
    // which could swap the two draws.
    const float v = volume.GetRandomValue();
    const float p = pitch.GetRandomValue();
    return PlayClip(clip, v, p);
}

std::optional<SFXPlayer::SFXRef> SFXPlayer::PlayRandomClip(const std::vector<Clip>& clips, float volume,
                                                           float pitch) {
    const Clip* clip = engine::Random::Pick(clips);
    return clip ? PlayClip(*clip, volume, pitch) : std::nullopt;
}

std::optional<SFXPlayer::SFXRef> SFXPlayer::PlayRandomClip(const std::vector<Clip>& clips,
                                                           const FloatRange& volume,
                                                           const FloatRange& pitch) {
    const Clip* clip = engine::Random::Pick(clips);
    return clip ? PlayClip(*clip, volume, pitch) : std::nullopt;
}

void SFXPlayer::PlayClipSimple(const Clip& clip) {
    if (!clip) return;
    // IDs from PlayClip count up from 0, so -1 matches none of them.
    if (SFXSource* source = NextSource()) source->Play(kUnreferencedID, clip, 1.f, 1.f);
}

void SFXPlayer::Mute(bool muteMe) {
    for (auto& s : sources)
        if (s) s->SetMuted(muteMe);
    // Set before the event, so a listener that calls IsMuted reads the new state.
    isMuted = muteMe;
    OnMuteStateChanged.Invoke();
}

}  // namespace ZUtilities
