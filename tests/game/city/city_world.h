// Test support for the city suites: a headless engine with an in-memory store and analytics kit,
// a resource loader on tests/fixtures/game/city (a one-spot street, its spot template and a
// house with a low-detail twin that has two upgrade models), a local clock the test sets, and
// helpers to store spot records, load the scene and drive frames at the fixed step.
#pragma once
#include <memory>
#include <string>

#include "casual_kit/consumables/consumables_manager.h"
#include "game/city/city_house.h"
#include "game/city/city_manager.h"
#include "game/makeover/house.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input_feed.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/local_clock.h"
#include "platform/services/pref_store.h"
#include "platform/ui/ui_sound_player.h"
#include "utilities/camera/global_cam_man.h"

namespace citytest {

constexpr double kStep = 1.0 / 60.0;
// 12/24/2026 12:00:00 local.
const int64_t kNoon = engine::LocalClock::FromCivil(2026, 12, 24, 12, 0, 0);

class World {
  public:
    World() : loader(std::string(TINTTOWN_FIXTURES_DIR) + "/game/city") {
        engine::PrefStore::SetCurrent(store.get());
        engine::AnalyticsKit::SetCurrent(analytics.get());
        engine::ResourceLoader::SetCurrent(&loader);
        loader.AttachTo(e);
        ZUtilities::GlobalCamMan::ResetForTests();
        ZUtilities::GlobalCamMan::Initialize();
        engine::LocalClock::SetSource([this] { return now; });
    }
    ~World() {
        engine::LocalClock::SetSource(nullptr);
        ZUtilities::GlobalCamMan::ResetForTests();
        engine::ResourceLoader::SetCurrent(nullptr);
        engine::AnalyticsKit::SetCurrent(nullptr);
        engine::PrefStore::SetCurrent(nullptr);
    }

    // Loads the scene (Scenes/City by default) and runs the first frame (every Start). False on
    // a load error.
    bool Start(const std::string& scenePath = "Scenes/City") {
        auto result = engine::SceneLoader::Load(scenePath, e.scene(), loader);
        if (!result.ok()) return false;
        Frame();
        return city() != nullptr;
    }
    void Frame() { e.RunFrame(kStep); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void For(double seconds) { e.RunFor(seconds, kStep); }
    // Frames until the next vault tick has run (ticks come on whole seconds of game time).
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) e.RunFor(1.0, kStep);
    }

    CityManager* city() const { return CityManager::Instance.get(); }
    CityHouse* spot(int i) const { return city() ? city()->Spot(i) : nullptr; }
    static ZCasualGameKit::ConsumablesManager* coinsManager() {
        return ZCasualGameKit::ConsumablesManager::Instance.get();
    }
    float Coins() const { return coinsManager()->GetConsumableUnits("coins"); }
    void SetCoins(float v) { coinsManager()->SetConsumableUnits("coins", v, true); }

    // Stores a house in the city before the start: its record and its two choices (Red 40 and
    // Blue 60 by default, a value of 100 before upgrades).
    void StoreHouse(int spotIndex, int houseId, const std::string& name, const std::string& vault,
                    int upgrade, int wall = 0, int door = 1) {
        store->SetString("SPOT_" + std::to_string(spotIndex) + "HOUSE",
                         std::to_string(houseId) + "," + name + "," + vault + "," + std::to_string(upgrade));
        store->SetInt(std::to_string(houseId) + "_0_0", wall);
        store->SetInt(std::to_string(houseId) + "_0_1", door);
    }
    std::string Record(int spotIndex) const {
        return store->GetString("SPOT_" + std::to_string(spotIndex) + "HOUSE");
    }
    void StoreQuitTime(int64_t civil) {
        store->SetString("APPLICATION_QUIT_PAUSE_TIME", engine::LocalClock::Format(civil));
    }

    // A complete level house, as the level flow would hand it over (not under the level flow).
    House* LevelHouse(int id, int wall = 0, int door = 1) {
        store->SetInt(std::to_string(id) + "_0_0", wall);
        store->SetInt(std::to_string(id) + "_0_1", door);
        auto prefab = loader.Load<engine::Prefab>("Houses/House_0");
        if (!prefab || !prefab->root) return nullptr;
        engine::GameObject* g = e.scene().Instantiate(*prefab->root);
        House* house = g ? g->GetComponent<House>() : nullptr;
        if (house) house->Initialize(id);
        return house;
    }

    engine::GameObject* Find(const std::string& name) const { return e.scene().Find(name); }

    int64_t now = kNoon;
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::InMemory();
    std::unique_ptr<engine::AnalyticsKit> analytics = engine::AnalyticsKit::InMemory();
    mutable engine::Engine e;
    engine::ResourceLoader loader;
};

}  // namespace citytest
