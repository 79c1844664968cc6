// Test support for the makeover suites: a headless engine with an in-memory preference store and
// analytics kit, a resource loader on tests/fixtures/game/makeover, and helpers that load the
// main-scene fixture, drive frames at the fixed step, tap the scene's buttons and read the UI.
// Each test owns one world; everything it creates dies with it.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "casual_kit/consumables/consumables_manager.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/facade.h"
#include "game/makeover/house.h"
#include "game/makeover/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input_feed.h"
#include "platform/render/renderer.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_sound_player.h"
#include "utilities/camera/global_cam_man.h"
#include "utilities/camera/z_camera_view.h"

namespace makeovertest {

constexpr double kStep = 1.0 / 60.0;

class World {
  public:
    // `root`: the resource root (default: the makeover fixtures; the game's own resources work too).
    explicit World(std::string root = std::string(TINTTOWN_FIXTURES_DIR) + "/game/makeover")
        : loader(std::move(root)) {
        engine::PrefStore::SetCurrent(store.get());
        engine::AnalyticsKit::SetCurrent(analytics.get());
        engine::ResourceLoader::SetCurrent(&loader);
        loader.AttachTo(e);
        inFrameHook = e.AddPhaseHook(engine::FramePhase::Input, [this] {
            auto due = std::move(inFrame);
            inFrame.clear();
            for (auto& fn : due) fn();
        });
        ZUtilities::GlobalCamMan::ResetForTests();
        // Cameras register on the relay's events as they are created; recording goes first.
        ZUtilities::GlobalCamMan::Initialize();
        listening.Add(ZUtilities::GlobalCamMan::OnChangeView()->AddListener(
            [this](ZUtilities::ZCameraView* view, float delay, float duration, std::function<void()>) {
                views.push_back(
                    {view ? view->gameObject().name() : "<none>", delay, duration, engine::Time::time()});
            }));
    }
    ~World() {
        ZUtilities::GlobalCamMan::ResetForTests();
        engine::ResourceLoader::SetCurrent(nullptr);
        engine::AnalyticsKit::SetCurrent(nullptr);
        engine::PrefStore::SetCurrent(nullptr);
    }

    // Loads Scenes/Main (creation hooks run now, Start in the next frame). False on any error.
    bool LoadMain() {
        auto result = engine::SceneLoader::Load("Scenes/Main", e.scene(), loader);
        loadErrors = result.errors;
        return result.ok();
    }

    // One frame. Loads still on the loader's worker are waited for first (in real time), so a
    // template load takes the same number of frames on every machine.
    void Frame() {
        for (int spin = 0; loader.PendingCount() > 0 && spin < 2000; ++spin) {
            loader.Poll();
            if (loader.PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        e.RunFrame(kStep);
    }
    // Runs `fn` inside the next frame, at its input phase, where UI taps arrive; then that frame.
    void InFrame(std::function<void()> fn) {
        inFrame.push_back(std::move(fn));
        Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void For(double seconds) { e.RunFor(seconds, kStep); }
    // Runs frames until `done` holds (checked after each frame); false after `limit` seconds.
    bool Until(const std::function<bool()>& done, double limit = 20) {
        double end = engine::Time::time() + limit;
        while (engine::Time::time() < end) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    // A house template copied into the scene on its own, without the level flow.
    House* Create(const std::string& templatePath = "Houses/House_0") {
        auto prefab = loader.Load<engine::Prefab>(templatePath);
        if (!prefab || !prefab->root) return nullptr;
        engine::GameObject* g = e.scene().Instantiate(*prefab->root);
        return g ? g->GetComponent<House>() : nullptr;
    }
    // The customizable object of that name in the scene.
    CustomizableObject* Object(const std::string& name) const { return Get<CustomizableObject>(name); }
    // The paint color shown by an object's first skinned renderer.
    engine::Color ColorOf(const std::string& piecesName) const {
        auto* r = Get<engine::Renderer>(piecesName);
        return r && r->material() ? r->material()->color : engine::Color(-1);
    }

    LevelManager* level() const { return LevelManager::Instance.get(); }
    House* house() const { return level() ? level()->GetCurrentHouse() : nullptr; }
    CustomizableObject* selected() const { return level() ? level()->GetCurrentSelectedObject() : nullptr; }
    // The house has spawned and its current facade selected an object.
    bool Painting() const { return selected() != nullptr && Visible("Selection"); }
    // Loads the scene and plays until the first object of the house is selected.
    bool StartPainting() {
        return LoadMain() && Until([this] { return Painting(); });
    }

    engine::GameObject* Find(const std::string& name) const { return e.scene().Find(name); }
    template <class T>
    T* Get(const std::string& name) const {
        engine::GameObject* g = Find(name);
        return g ? g->GetComponent<T>() : nullptr;
    }
    std::string TextOf(const std::string& name) const {
        auto* t = Get<engine::Text>(name);
        return t ? t->text : "<none>";
    }
    bool Visible(const std::string& name) const {
        auto* p = Get<engine::UiPanel>(name);
        return p && p->isVisible();
    }
    // A tap on a scene button: pressed in the next frame's input phase, then that frame runs.
    void Press(const std::string& buttonName) {
        InFrame([this, buttonName] {
            if (auto* b = Get<engine::Button>(buttonName)) b->Press();
        });
    }
    void TapSlot(int i) { Press("Slot" + std::to_string(i)); }
    void Buy() { Press("Buy"); }
    // Taps slot i, then buys it in the next frame.
    void Choose(int slot) {
        TapSlot(slot);
        Buy();
    }

    static ZCasualGameKit::ConsumablesManager* coinsManager() {
        return ZCasualGameKit::ConsumablesManager::Instance.get();
    }
    float Coins() const { return coinsManager()->GetConsumableUnits("coins"); }
    void SetCoins(float v) { coinsManager()->SetConsumableUnits("coins", v, true); }

    int StoredInt(const std::string& key, int fallback = -99) const { return store->GetInt(key, fallback); }

    struct ViewRequest {
        std::string view;
        float delay;
        float duration;
        float time;
    };
    // Every framing request made through the camera relay.
    std::vector<ViewRequest> views;
    engine::Connections listening;

    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::InMemory();
    std::unique_ptr<engine::AnalyticsKit> analytics = engine::AnalyticsKit::InMemory();
    mutable engine::Engine e;  // scene lookups from const helpers
    engine::ResourceLoader loader;
    std::vector<std::string> loadErrors;
    std::vector<std::function<void()>> inFrame;
    engine::Connection inFrameHook;
};

}  // namespace makeovertest
