/*
 * Builds a coin scene in code and wires a consumables manager to it. The constructor puts an
 * in-memory preference store and a fixed random seed in place, then Build creates the canvas, bar,
 * pool, optional panels and sound player, and fills in the manager while its object is inactive.
 * Awaken activates that object, either from the constructor or, with Deferred, when the test asks.
 * After that, tests step frames and read results from the store, the scene objects and the
 * recorded plays.
 */
#include "tests/casual_kit/support/coin_world.h"

#include "casual_kit/consumables/consumable_animator.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "tests/support/scene_fields.h"
#include "utilities/audio/sfx_source.h"

namespace casualtest {

using namespace engine;
using namespace ZCasualGameKit;

void RecordingAudio::Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip,
                          const VoiceSettings& settings) {
    // Only the clip's address is kept, as an identity to compare later, so the entry does not keep
    // the clip alive.
    plays.push_back({clip.get(), Time::timeAsDouble(), settings.volume, settings.pitch});
    SilentAudioBackend::Play(voice, clip, settings);
}

int RecordingAudio::Count(const std::shared_ptr<AudioClip>& clip) const {
    int n = 0;
    for (auto& p : plays) n += p.clip == clip.get();
    return n;
}

std::vector<double> RecordingAudio::Times(const std::shared_ptr<AudioClip>& clip) const {
    std::vector<double> out;
    for (auto& p : plays)
        if (p.clip == clip.get()) out.push_back(p.time);
    return out;
}

namespace {
RectTransform* UiChild(Scene& scene, const char* name, Transform* parent, Vec2 at = {0, 0}) {
    GameObject* go = scene.CreateObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchoredPosition(at);
    return rt;
}
}  // namespace

// The delegated constructor finishes Build first, so the manager is fully configured when Awaken
// activates it.
CoinWorld::CoinWorld(CoinWorldOptions options) : CoinWorld(options, Deferred{}) {
    Awaken();
}

CoinWorld::CoinWorld(CoinWorldOptions options, Deferred) : store(PrefStore::InMemory()) {
    // Set before Build, so that whatever looks up the current store from here on gets this world's
    // empty one.
    PrefStore::SetCurrent(store.get());
    Random::Seed(7);
    Build(options);
}

// Members are destroyed in reverse order of declaration, so the engine and its scene go before the
// store, which was declared first.
CoinWorld::~CoinWorld() = default;

void CoinWorld::Build(const CoinWorldOptions& o) {
    Scene& scene = engine.scene();
    GameObject* canvasGO = scene.CreateObject("Canvas");
    canvas = canvasGO->AddComponent<Canvas>();
    canvasRT = canvasGO->GetComponent<RectTransform>();

    RectTransform* barRT = UiChild(scene, "CoinBar", &canvasGO->transform(), {300, 800});
    bar = barRT->gameObject().AddComponent<ConsumableBar>();
    icon = UiChild(scene, "Icon", &barRT->transform(), {-60, 0});
    icon->gameObject().AddComponent<Image>();
    RectTransform* labelRT = UiChild(scene, "Amount", &barRT->transform(), {60, 0});
    label = labelRT->gameObject().AddComponent<Text>();
    label->color = Color(1, 1, 1, 1);
    bar->iconRT = icon;
    bar->amountTXT = label;

    holder = &UiChild(scene, "Pool", &canvasGO->transform())->transform();
    for (int i = 0; i < o.poolUnits; ++i) {
        RectTransform* coin = UiChild(scene, "Coin", holder);
        coin->gameObject().AddComponent<Image>();
        icons.push_back(coin);
    }

    // Without this option both pointers stay null, and the manager below gets a null default
    // panel. The override panel is attached to nothing here; a test that wants it must assign it.
    if (o.withOutOfUnitsPanels) {
        defaultPanel =
            UiChild(scene, "OutOfCoins", &canvasGO->transform())->gameObject().AddComponent<UIElement>();
        overridePanel =
            UiChild(scene, "OutOfGems", &canvasGO->transform())->gameObject().AddComponent<UIElement>();
        defaultPanel->ChangeVisibility(false, true);
        overridePanel->ChangeVisibility(false, true);
    }

    if (o.withSoundPlayer) {
        GameObject* sfxGO = scene.CreateObject("SFX");
        // Kept inactive until its sources are filled in, so the player does not become active with
        // an empty list.
        sfxGO->SetActive(false);
        sfx = sfxGO->AddComponent<ZUtilities::SFXPlayer>();
        Json refs = Json::array();
        testsupport::SceneFields fields;
        for (int i = 0; i < 8; ++i) {
            GameObject* s = scene.CreateObject("Source" + std::to_string(i), &sfxGO->transform());
            auto* src = s->AddComponent<ZUtilities::SFXSource>();
            std::string id = "src" + std::to_string(i);
            // The map gives each source a name that the JSON array then refers to: src0 to src7
            // become {"ref": "src0"} and so on, which Apply resolves back to these components.
            fields.refs[id] = src;
            refs.push_back({{"ref", id}});
        }
        fields.Apply(*sfx, {{"sources", refs}});
        sfxGO->SetActive(true);
    }

    coins = std::make_shared<ConsumableData>();
    coins->ID = "coins";
    coins->StartingValue = o.startingValue;
    coins->IsCapped = o.capped;
    coins->MaximumAmount = o.maximum;

    managerObject = scene.CreateObject("Consumables");
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<ConsumablesManager>();
    manager->defaultOutOfUnitsUIEG = defaultPanel;
    Consumable c;
    // The data object is shared with the coins member, so a test can still change it through that
    // pointer.
    c.Data = coins;
    c.Bar = bar;
    c.ReusePreviousUnits = o.reuse;
    c.AnimationUnitsPool.poolHolder = holder;
    c.AnimationUnitsPool.flexibleSize = o.flexible;
    c.AnimationUnitsPool.sizeLimit = o.sizeLimit;
    for (auto* coin : icons) c.AnimationUnitsPool.pool.push_back(coin);
    // The consumable is moved in only once its pool is filled. Coins() returns the front entry, so
    // this one has to stay first.
    manager->consumables.push_back(std::move(c));

    // Six separate objects, because plays are matched by clip address; sharing one clip would
    // merge the counts of different sounds.
    sounds.unitShow = std::make_shared<AudioClip>(0.2f);
    sounds.unitMove = std::make_shared<AudioClip>(0.2f);
    sounds.unitHide = std::make_shared<AudioClip>(0.2f);
    sounds.groupShow = std::make_shared<AudioClip>(0.2f);
    sounds.groupMove = std::make_shared<AudioClip>(0.2f);
    sounds.groupHide = std::make_shared<AudioClip>(0.2f);
}

void CoinWorld::Awaken() {
    managerObject->SetActive(true);
}

// Replaces only the clips and leaves the other settings in d as the caller had them.
void CoinWorld::UseSounds(ConsumableIncreaseAnimationData& d) const {
    d.SingleUnitShowAC.Clip = sounds.unitShow;
    d.SingleUnitMoveAC.Clip = sounds.unitMove;
    d.SingleUnitHideAC.Clip = sounds.unitHide;
    d.GroupShowAC.Clip = sounds.groupShow;
    d.GroupMoveAC.Clip = sounds.groupMove;
    d.GroupHideAC.Clip = sounds.groupHide;
}

// Does nothing if t has already been reached. From time 0, RunUntil(0.1) runs six frames of 1/60,
// even if their sum falls a rounding error short of 0.1.
void CoinWorld::RunUntil(double t) {
    while (Time::timeAsDouble() < t - kStep * 1e-3) engine.RunFrame(kStep);
}

double CoinWorld::Now() const {
    return Time::timeAsDouble();
}

// Dereferences Animator, which Build does not fill in, so it must have been set before this is
// called.
ConsumableIncreaseAnimation& CoinWorld::Burst() {
    return Coins().Animator->increaseAnimation();
}

float CoinWorld::Stored() const {
    // The odd fallback tells a balance that was never written from a stored 0. The key contains
    // the ID given to the data in Build.
    return store->GetFloat("CONSUMABLE_coins_UNITS", -12345.f);
}

Vec3 CoinWorld::IconPosition() const {
    return icon->transform().position();
}

Vec3 CoinWorld::CanvasCentre() const {
    return canvasRT->transform().position();
}

}  // namespace casualtest
