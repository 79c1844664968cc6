// Test support for the currency kit: a small scene with a screen-space canvas, a coin bar (label
// and icon), a holder with a few coin icons for the pool, a sound player whose plays are recorded,
// and a consumables manager for "coins", set up before its creation hook runs. Time is driven by
// the fixed step; RunUntil advances to a game time.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "casual_kit/consumables/consumable_animator.h"
#include "casual_kit/consumables/consumables_manager.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/services/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_element.h"
#include "utilities/audio/sfx_player.h"

namespace casualtest {

// Every clip started on a voice, with the game time and the volume and pitch it got.
class RecordingAudio : public engine::SilentAudioBackend {
  public:
    struct Play {
        const engine::AudioClip* clip;
        double time;
        float volume;
        float pitch;
    };
    std::vector<Play> plays;
    void Play(engine::VoiceId voice, const std::shared_ptr<engine::AudioClip>& clip,
              const engine::VoiceSettings& settings) override;
    int Count(const std::shared_ptr<engine::AudioClip>& clip) const;
    std::vector<double> Times(const std::shared_ptr<engine::AudioClip>& clip) const;
};

struct CoinWorldOptions {
    int poolUnits = 3;
    bool flexible = true;
    int sizeLimit = 0;
    float startingValue = 0;
    bool capped = false;
    float maximum = 0;
    bool reuse = false;
    bool withSoundPlayer = true;
    bool withOutOfUnitsPanels = true;
};

class CoinWorld {
  public:
    static constexpr double kStep = 1.0 / 60.0;

    explicit CoinWorld(CoinWorldOptions options = {});
    ~CoinWorld();
    CoinWorld(const CoinWorld&) = delete;
    CoinWorld& operator=(const CoinWorld&) = delete;

    // Frames until game time reaches t (within a thousandth of a step).
    void RunUntil(double t);
    double Now() const;

    ZCasualGameKit::Consumable& Coins() { return manager->consumables.front(); }
    ZCasualGameKit::ConsumableIncreaseAnimation& Burst();
    ZCasualGameKit::DynamicPool<engine::RectTransform>& Pool() { return Coins().AnimationUnitsPool; }
    float Stored() const;  // the stored coin balance, straight from the store
    engine::Vec3 IconPosition() const;
    engine::Vec3 CanvasCentre() const;

    // Distinct clips for the six burst sounds (set on the default settings by UseSounds).
    struct Sounds {
        std::shared_ptr<engine::AudioClip> unitShow, unitMove, unitHide, groupShow, groupMove, groupHide;
    } sounds;
    void UseSounds(ZCasualGameKit::ConsumableIncreaseAnimationData& data) const;

    std::unique_ptr<engine::PrefStore> store;
    RecordingAudio audio;
    // Puts the recording back end in place, and takes it out only after the engine is gone.
    struct BackendGuard {
        explicit BackendGuard(engine::IAudioBackend* b) { engine::AudioSystem::SetBackend(b); }
        ~BackendGuard() { engine::AudioSystem::SetBackend(nullptr); }
    } backendGuard{&audio};
    engine::Engine engine;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* canvasRT = nullptr;
    ZCasualGameKit::ConsumableBar* bar = nullptr;
    engine::Text* label = nullptr;
    engine::RectTransform* icon = nullptr;
    engine::Transform* holder = nullptr;
    std::vector<engine::RectTransform*> icons;  // the pool's initial units
    ZUtilities::SFXPlayer* sfx = nullptr;
    engine::UIElement* defaultPanel = nullptr;
    engine::UIElement* overridePanel = nullptr;
    ZCasualGameKit::ConsumablesManager* manager = nullptr;
    std::shared_ptr<ZCasualGameKit::ConsumableData> coins;
    engine::GameObject* managerObject = nullptr;

    // Runs the manager's creation hook (called by the constructor unless `Deferred` was used).
    void Awaken();
    struct Deferred {};
    CoinWorld(CoinWorldOptions options, Deferred);

  private:
    void Build(const CoinWorldOptions& options);
};

// One frame of a coin world, the unit the feedback tests measure time in.
inline constexpr double kDt = CoinWorld::kStep;

}  // namespace casualtest
