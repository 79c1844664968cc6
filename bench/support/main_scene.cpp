/*
 * Builds a runnable game scene over its own store and steps it until a benchmark can start
 * measuring. The constructor puts the services in place before the engine loads the scene, and the
 * destructor takes them down in the opposite sense. Between the two, the waiting methods advance
 * frames and poll the game's singletons, giving up with false when the scene did not load.
 */
#include "support/main_scene.h"

#include "game/camera/main_camera_controller.h"
#include "game/city/city_drag_controller.h"
#include "game/city/city_manager.h"
#include "game/makeover/level_manager.h"
#include "platform/data/resource_loader.h"
#include "platform/data/scene_loader.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"
#include "support/street_store.h"

namespace bench {

MainScene::MainScene(int storedHouses, bool realTimeLoads) {
    prefs = engine::PrefStore::OpenFile(dataDir.path);
    analytics = engine::AnalyticsKit::OpenFile(dataDir.path);
    if (storedHouses > 0) StoreStreet(*prefs, storedHouses);
    // Consumable::StoreKey builds this same key for the ID "coins", so Units reads this balance.
    prefs->SetFloat("CONSUMABLE_coins_UNITS", 1e8f);
    prefs->Commit();
    engine::PrefStore::SetCurrent(prefs.get());
    engine::AnalyticsKit::SetCurrent(analytics.get());
    resources = std::make_unique<engine::ResourceLoader>(std::filesystem::path(TINTTOWN_RESOURCES_DIR));
    engine::ResourceLoader::SetCurrent(resources.get());
    // Fixed-step runs hand loads over by frame count, as the headless program does.
    resources->SetHandOver(realTimeLoads ? engine::ResourceLoader::HandOver::AsSoonAsRead
                                         : engine::ResourceLoader::HandOver::NextFrame);
    eng = std::make_unique<engine::Engine>();
    resources->AttachTo(*eng);
    // The hook keeps a bare pointer to the store, so the store must outlive the engine.
    commitHook = eng->AddPhaseHook(engine::FramePhase::Commit, [s = prefs.get()] { s->Commit(); });
    sceneLoaded = engine::SceneLoader::Load("Scenes/Main", eng->scene(), *resources).loaded;
}

// The engine goes first, while the services are still current, and the commit after it takes in
// whatever the teardown wrote. The current pointers are cleared before the members they point to
// die; dataDir, declared first, removes the files last.
MainScene::~MainScene() {
    eng.reset();
    prefs->Commit();
    engine::ResourceLoader::SetCurrent(nullptr);
    engine::AnalyticsKit::SetCurrent(nullptr);
    engine::PrefStore::SetCurrent(nullptr);
}

bool MainScene::persistent() const {
    return prefs->IsPersistent();
}

bool MainScene::RunUntilPainting(int maxFrames) {
    if (!sceneLoaded) return false;
    for (int i = 0; i < maxFrames; ++i) {
        eng->RunFrame();
        LevelManager* level = LevelManager::Instance.get();
        if (level && level->GetCurrentSelectedObject() && level->GetSelectedObjectIndex() >= 0) {
            eng->RunFor(3.0);
            return true;
        }
    }
    return false;
}

bool MainScene::RunUntilBuilt(int maxFrames) {
    if (!sceneLoaded) return false;
    for (int i = 0; i < maxFrames; ++i) {
        CityManager* city = CityManager::Instance.get();
        // The first pass skips the test: before a frame has run, the rebuild of the stored houses
        // has not begun.
        if (i > 0 && city && !city->Rebuilding()) return true;
        eng->RunFrame();
    }
    return false;
}

bool MainScene::ShowCity() {
    MainCameraController* cam = MainCameraController::Instance.get();
    CityManager* city = CityManager::Instance.get();
    if (!cam || !city || !city->cityDragController) return false;
    cam->LoadCityView();
    eng->RunFor(3.0);
    return city->cityDragController->enabled();
}

}  // namespace bench
